// The key-script front end: the keyboard fed from a text of key names and characters, and the
// snapshot commands that write the screen as a picture, the video memory, the screen text and
// the program's state. A run whose script is used up ends cleanly when the program next waits.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frontend/click_keys.h"

struct Machine;

enum class ScriptStep { Key, Shot, Dump, Text, State, Click };

struct ScriptItem {
  ScriptStep step = ScriptStep::Key;
  std::string value;  // the key string, or the file of a snapshot
  int repeat = 1;     // presses of the key still to come: a repeat is played, never spelled out
  ScreenPixel pixel{};  // where a click goes
};

struct KeyScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct KeyScript {
  std::deque<ScriptItem> items;
  std::filesystem::path baseFolder;  // where relative snapshot files go
  // The program's fields as JSON members (without braces), for {state}; the machine adds its own.
  std::function<std::string()> programState;
  // The program's cursor, for {Click X Y}; without it a click moves nothing.
  CursorReader cursorView;
  ClickKeys click;  // the click being played
};

// Raises KeyScriptError with the line number for an unknown key name.
std::deque<ScriptItem> parseKeyScript(std::string_view text);

// The key string that a key name stands for ("Enter", "F7", "Alt-E", "Chr-65"), or "" if none.
std::string namedKey(std::string_view name);

// Makes the script the machine's keyboard; the script lives as long as the front end does.
void attachKeyScript(Machine& m, std::shared_ptr<KeyScript> script);

// The 25 text rows as the screen shows them, in UTF-8, trailing blanks dropped: a cell showing a
// glyph in the text colour on colour 0 gives its character, a blank cell a blank, any other "~".
std::string screenText(const Machine& m);

// The "machine" member of a state snapshot.
std::string machineStateJson(const Machine& m);
