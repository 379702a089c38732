// Every field of the session state, listed once under its documented name. The state snapshot
// is made from these lists, and each list is checked against its record when it is compiled, so a
// field cannot be added to a record without appearing here.
#pragma once

#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "session/session_state.h"

// Describes the state records as tuples of member pointers, so that one generic walk can hand a
// visitor the names and values without knowing the records. An overload of fieldsOf supplies the
// tuple for a record type, and forEachField unpacks it and lets the entry's type decide what
// happens: a value goes to the visitor, a nested record is walked in its turn, a hidden member is
// passed over. The assertions at the end compare the length of each tuple with the number of
// members the compiler can initialise, which is why hidden members are listed too.
template <typename Record, typename Member>
struct ValueField {
  std::string_view name;
  Member Record::*member;
};

// A record whose fields stand beside the others, each under its own name.
template <typename Record, typename Member>
struct RecordField {
  // No name is kept here because the walk goes straight into the record: the visitor sees the
  // inner fields on the same level as the outer ones and is not told where a record begins or
  // ends.
  Member Record::*member;
};

// A member that a snapshot leaves out: the block arrays and the menu texts.
template <typename Record, typename Member>
struct HiddenField {
  // The pointer is not followed by the walk; the entry is there so that the tuple has as many
  // elements as the record has members.
  Member Record::*member;
};

// Both types are deduced from the member pointer, so a list states only the name and the member.
// The name is held as a view and must outlive the entry, as the string literals in the lists do.
template <typename R, typename M>
constexpr ValueField<R, M> field(std::string_view name, M R::*member) {
  return {name, member};
}
template <typename R, typename M>
constexpr RecordField<R, M> record(M R::*member) {
  return {member};
}
template <typename R, typename M>
constexpr HiddenField<R, M> hidden(M R::*member) {
  return {member};
}

// The parameter carries only a type: it selects the overload for this record without needing an
// object of it, so the list can be built at compile time.
constexpr auto fieldsOf(std::type_identity<OptionLineFields>) {
  using R = OptionLineFields;
  return std::tuple{field("optionIndex", &R::optionIndex), field("optionVariant", &R::optionVariant),
                    field("optionLetter", &R::optionLetter),
                    field("letterColumn", &R::letterColumn)};
}

constexpr auto fieldsOf(std::type_identity<CursorImageFields>) {
  using R = CursorImageFields;
  // A visitor must accept the type of every field listed: this record alone brings bool, int16_t
  // and uint64_t.
  return std::tuple{field("cursorShown", &R::cursorShown), field("cursorShownX", &R::cursorShownX),
                    field("cursorShownY", &R::cursorShownY),
                    field("cursorShownOnPicture", &R::cursorShownOnPicture)};
}

constexpr auto fieldsOf(std::type_identity<ModsFields>) {
  using R = ModsFields;
  return std::tuple{field("pendingMark", &R::pendingMark), field("modsOption", &R::modsOption),
                    field("allColours", &R::allColours), field("pivotX", &R::pivotX),
                    field("pivotY", &R::pivotY)};
}

constexpr auto fieldsOf(std::type_identity<TextFields>) {
  return std::tuple{field("textOption", &TextFields::textOption)};
}

constexpr auto fieldsOf(std::type_identity<CopyFields>) {
  using R = CopyFields;
  return std::tuple{field("copyState", &R::copyState),
                    field("savedCopyState", &R::savedCopyState),
                    field("capturedWidthBits", &R::capturedWidthBits),
                    field("capturedHeight", &R::capturedHeight),
                    field("figureWidthBits", &R::figureWidthBits),
                    field("figureHeight", &R::figureHeight),
                    field("cursorHidden", &R::cursorHidden),
                    field("markedOption", &R::markedOption),
                    field("stateBeforeMarking", &R::stateBeforeMarking)};
}

constexpr auto fieldsOf(std::type_identity<TurnFields>) {
  using R = TurnFields;
  return std::tuple{field("pixelListNext", &R::pixelListNext),
                    field("repeatReady", &R::repeatReady)};
}

constexpr auto fieldsOf(std::type_identity<PrintFields>) {
  using R = PrintFields;
  return std::tuple{field("colourSymbols", &R::colourSymbols), field("sizeNumber", &R::sizeNumber),
                    field("pitchIndex", &R::pitchIndex), field("repeatFactor", &R::repeatFactor),
                    field("printerWidth", &R::printerWidth),
                    field("lineFeedValue", &R::lineFeedValue), field("bandRows", &R::bandRows),
                    field("bandStart", &R::bandStart), field("bandEnd", &R::bandEnd),
                    field("rowsLeft", &R::rowsLeft)};
}

constexpr auto fieldsOf(std::type_identity<PrinterSetup>) {
  using R = PrinterSetup;
  // pitchCodes is a single entry, so the visitor receives the whole array of three texts in one
  // call, not one call per pitch.
  return std::tuple{field("printerName", &R::printerName), field("lineFeedText", &R::lineFeedText),
                    field("widthText", &R::widthText), field("pitchCodes", &R::pitchCodes)};
}

constexpr auto fieldsOf(std::type_identity<CalculateFields>) {
  using R = CalculateFields;
  return std::tuple{field("calcOption", &R::calcOption),
                    field("secondCornerPending", &R::secondCornerPending),
                    field("resultLabel", &R::resultLabel), field("resultValue", &R::resultValue)};
}

constexpr auto fieldsOf(std::type_identity<SessionState>) {
  using R = SessionState;
  // The order here is the order of the visits, with the fields of a nested record coming where its
  // entry stands. Since nested fields appear on the same level, a new field needs a name that none
  // of the lists uses yet.
  return std::tuple{
      field("cursorX", &R::cursorX),
      field("cursorY", &R::cursorY),
      field("newCursorX", &R::newCursorX),
      field("newCursorY", &R::newCursorY),
      field("anchorX", &R::anchorX),
      field("anchorY", &R::anchorY),
      field("newAnchorX", &R::newAnchorX),
      field("newAnchorY", &R::newAnchorY),
      field("farCornerX", &R::farCornerX),
      field("farCornerY", &R::farCornerY),
      field("markX", &R::markX),
      field("markY", &R::markY),
      field("centreX", &R::centreX),
      field("centreY", &R::centreY),
      field("currentColour", &R::currentColour),
      field("eraseColour", &R::eraseColour),
      field("stepX", &R::stepX),
      field("stepY", &R::stepY),
      field("scale", &R::scale),
      field("screenRatio", &R::screenRatio),
      field("unitsName", &R::unitsName),
      field("yOffset", &R::yOffset),
      field("screenMode", &R::screenMode),
      field("promptColumn", &R::promptColumn),
      field("page", &R::page),
      field("pageLabel", &R::pageLabel),
      field("statusFormat", &R::statusFormat),
      field("activeFunction", &R::activeFunction),
      field("cursorAction", &R::cursorAction),
      field("confirmMode", &R::confirmMode),
      field("copyOption", &R::copyOption),
      field("rotationSteps", &R::rotationSteps),
      field("gridStep", &R::gridStep),
      field("screenPrintWidth", &R::screenPrintWidth),
      field("screenPrintLength", &R::screenPrintLength),
      field("saveCounter", &R::saveCounter),
      field("savesPerUpdate", &R::savesPerUpdate),
      field("savedSavesPerUpdate", &R::savedSavesPerUpdate),
      field("templateOpen", &R::templateOpen),
      field("pagesValid", &R::pagesValid),
      field("printerNumber", &R::printerNumber),
      field("workspaceDrive", &R::workspaceDrive),
      field("drawingsDrive", &R::drawingsDrive),
      field("modeLetter", &R::modeLetter),
      field("markedSuffix", &R::markedSuffix),
      field("busySuffix", &R::busySuffix),
      field("boxPrompt", &R::boxPrompt),
      field("continuePrompt", &R::continuePrompt),
      field("stoppedSuffix", &R::stoppedSuffix),
      field("freshScreenAnswer", &R::freshScreenAnswer),
      field("colourSelect", &R::colourSelect),
      field("keyText", &R::keyText),
      field("titleText", &R::titleText),
      record(&R::optionLine),
      record(&R::cursorImage),
      record(&R::mods),
      record(&R::text),
      record(&R::copy),
      record(&R::turn),
      record(&R::print),
      record(&R::printerSetup),
      record(&R::calculate),
      hidden(&R::menuText),
      hidden(&R::cursorBlock),
      hidden(&R::figureBlock),
      hidden(&R::pageBlocks),
      hidden(&R::rowBlock),
      hidden(&R::titleBlock),
      hidden(&R::lineBlock),
      hidden(&R::lineBlock2),
  };
}

// Calls visit(name, value) for every shown field of the record and of the records inside it, in
// the order of the lists.
template <typename Record, typename Visit>
void forEachField(Record& record, Visit&& visit);

namespace field_detail {

template <typename Record, typename R, typename M, typename Visit>
void visitEntry(Record& r, const ValueField<R, M>& entry, Visit& visit) {
  // Member access binds tighter than the pointer-to-member operator, so this reads
  // r.*(entry.member). The visitor gets the field itself, not a copy, and the field is const when
  // the record is.
  visit(entry.name, r.*entry.member);
}
template <typename Record, typename R, typename M, typename Visit>
void visitEntry(Record& r, const RecordField<R, M>& entry, Visit& visit) {
  // The nested record's own type picks its list in the recursive call. The visitor is passed on by
  // reference, so whatever it gathers continues across the levels.
  forEachField(r.*entry.member, visit);
}
template <typename Record, typename R, typename M, typename Visit>
void visitEntry(Record&, const HiddenField<R, M>&, Visit&) {}

// Stands in for any member when counting the members of an aggregate.
struct AnyMember {
  template <typename T>
  operator T() const;
};

template <typename T, typename... Members>
constexpr size_t memberCount() {
  if constexpr (requires { T{Members{}..., AnyMember{}}; })
    return memberCount<T, Members..., AnyMember>();
  else
    return sizeof...(Members);
}

template <typename T>
constexpr bool listsEveryMember() {
  // Compares counts, not names: entries of all three kinds on one side, members on the other. For
  // PrinterSetup both are 4, as its array counts once on each side.
  return std::tuple_size_v<decltype(fieldsOf(std::type_identity<T>{}))> == memberCount<T>();
}

}  // namespace field_detail

template <typename Record, typename Visit>
void forEachField(Record& record, Visit&& visit) {
  // The fold over the comma operator runs the entries from left to right, which is what keeps the
  // visits in list order. const is removed from the type first because the fieldsOf overloads are
  // written for the plain records, while the record itself stays const for the visitor.
  std::apply(
      [&](const auto&... entry) { (field_detail::visitEntry(record, entry, visit), ...); },
      fieldsOf(std::type_identity<std::remove_const_t<Record>>{}));
}

// A member added without a list entry makes the two counts differ and stops the build here; a
// third member in TurnFields, for instance, would give 2 against 3.
static_assert(field_detail::listsEveryMember<OptionLineFields>());
static_assert(field_detail::listsEveryMember<CursorImageFields>());
static_assert(field_detail::listsEveryMember<ModsFields>());
static_assert(field_detail::listsEveryMember<TextFields>());
static_assert(field_detail::listsEveryMember<CopyFields>());
static_assert(field_detail::listsEveryMember<TurnFields>());
static_assert(field_detail::listsEveryMember<PrintFields>());
static_assert(field_detail::listsEveryMember<PrinterSetup>());
static_assert(field_detail::listsEveryMember<CalculateFields>());
// This check counts a nested record as one member and does not look inside it, so a new nested
// record needs an assertion of its own beside those above.
static_assert(field_detail::listsEveryMember<SessionState>());
