// The session's fields by name, as the members of a JSON object, for the state snapshots of
// key scripts. The block arrays are not written whole.
#pragma once

#include <string>

struct Program;

std::string sessionStateJson(const Program& p);
