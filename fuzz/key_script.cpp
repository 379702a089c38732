// A key script: parsed as the command line's --keys reads it; a script with an unknown key name
// is refused with its line.
#include "frontend/key_script.h"
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    parseKeyScript(bytesOf(data, size));
  } catch (const KeyScriptError&) {
  }
  return 0;
}
