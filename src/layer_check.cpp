// Links one layer of the program whole and nothing above it: the link fails if a unit of the
// layer calls upward.
int main() { return 0; }
