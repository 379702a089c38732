// State snapshots: every field under its own name, reals in their shortest exact form.
#include "session/state_snapshot.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "session/session_state.h"

namespace {

struct JsonMembers {
  std::string text;

  void name(std::string_view key) {
    if (!text.empty()) text += ",";
    text += quoted(key) + ":";
  }
  static std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
      const auto code = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (code < 0x20 || code >= 0x7F) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", code);
        out += escape;
      } else {
        out += c;
      }
    }
    return out + "\"";
  }
  void add(std::string_view key, int16_t value) {
    name(key);
    text += std::to_string(value);
  }
  void add(std::string_view key, float value) {
    name(key);
    if (!std::isfinite(value)) {
      text += "null";
      return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
  }
  void add(std::string_view key, const std::string& value) {
    name(key);
    text += quoted(value);
  }
};

}  // namespace

std::string sessionStateJson(const Program& p) {
  const SessionState& s = p.state;
  JsonMembers j;
  j.add("cursorX", s.cursorX);
  j.add("cursorY", s.cursorY);
  j.add("newCursorX", s.newCursorX);
  j.add("newCursorY", s.newCursorY);
  j.add("anchorX", s.anchorX);
  j.add("anchorY", s.anchorY);
  j.add("newAnchorX", s.newAnchorX);
  j.add("newAnchorY", s.newAnchorY);
  j.add("farCornerX", s.farCornerX);
  j.add("farCornerY", s.farCornerY);
  j.add("markX", s.markX);
  j.add("markY", s.markY);
  j.add("centreX", s.centreX);
  j.add("centreY", s.centreY);
  j.add("currentColour", s.currentColour);
  j.add("eraseColour", s.eraseColour);
  j.add("stepX", s.stepX);
  j.add("stepY", s.stepY);
  j.add("scale", s.scale);
  j.add("screenRatio", s.screenRatio);
  j.add("unitsName", s.unitsName);
  j.add("yOffset", s.yOffset);
  j.add("screenMode", s.screenMode);
  j.add("promptColumn", s.promptColumn);
  j.add("page", s.page);
  j.add("pageLabel", s.pageLabel);
  j.add("statusFormat", s.statusFormat);
  j.add("activeFunction", s.activeFunction);
  j.add("cursorAction", s.cursorAction);
  j.add("confirmMode", s.confirmMode);
  j.add("copyOption", s.copyOption);
  j.add("rotationSteps", s.rotationSteps);
  j.add("gridStep", s.gridStep);
  j.add("screenPrintWidth", s.screenPrintWidth);
  j.add("screenPrintLength", s.screenPrintLength);
  j.add("saveCounter", s.saveCounter);
  j.add("savesPerUpdate", s.savesPerUpdate);
  j.add("savedSavesPerUpdate", s.savedSavesPerUpdate);
  j.add("pagesValid", s.pagesValid);
  j.add("printerNumber", s.printerNumber);
  j.add("workspaceDrive", s.workspaceDrive);
  j.add("drawingsDrive", s.drawingsDrive);
  j.add("modeLetter", s.modeLetter);
  j.add("markedSuffix", s.markedSuffix);
  j.add("busySuffix", s.busySuffix);
  j.add("boxPrompt", s.boxPrompt);
  j.add("continuePrompt", s.continuePrompt);
  j.add("stoppedSuffix", s.stoppedSuffix);
  j.add("freshScreenAnswer", s.freshScreenAnswer);
  j.add("colourSelect", s.colourSelect);
  j.add("keyText", s.keyText);
  j.add("optionIndex", s.optionIndex);
  j.add("optionVariant", s.optionVariant);
  j.add("optionLetter", s.optionLetter);
  j.add("letterColumn", s.letterColumn);
  j.add("pendingMark", s.pendingMark);
  j.add("modsOption", s.modsOption);
  j.add("copyState", s.copyState);
  j.add("textOption", s.textOption);
  j.add("savedCopyState", s.savedCopyState);
  j.add("capturedWidthBits", s.capturedWidthBits);
  j.add("capturedHeight", s.capturedHeight);
  j.add("figureWidthBits", s.figureWidthBits);
  j.add("figureHeight", s.figureHeight);
  j.add("cursorHidden", s.cursorHidden);
  j.add("pixelListNext", s.pixelListNext);
  j.add("repeatReady", s.repeatReady);
  j.add("cursorShown", static_cast<int16_t>(s.cursorShown ? 1 : 0));
  return j.text;
}
