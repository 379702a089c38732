// The session's fields by name, as the members of a JSON object, for the state snapshots of
// key scripts. The block arrays are not written whole.
#pragma once

#include <string>

struct Program;

std::string sessionStateJson(const Program& p);

// The shortest text that reads back as the same float, as std::to_chars writes it: fixed or
// scientific notation, whichever is shorter ("0.1", "123456792", "1e-05").
std::string shortestFloatText(float value);
