#pragma once
/// Names as people see them. Two names that differ only in how their letters are encoded, in letter case or in
/// letters that look alike (a Cyrillic "а" for a Latin "a") read as one name to whoever sees them; a name may also
/// hide characters that show nothing, or that turn the direction of the text around it.
///
/// A name's look is what is left without the marks above and below its letters, the fillers that draw as a blank or a
/// stroke, and the spaces of every script, with wide, circled and styled letters read as plain ones: "Victim⠀Name",
/// "Victim　Name", "VictiḿName" and "ⓋictimName" all look like "VictimName".
///
///     const std::string name = NormalizedText(typed);
///     if (HasHiddenCharacters(name) || HasBlankAtAnEnd(name)) Refuse();
///     if (!HasLetter(LookOf(name)) || MostMarksOnOneLetter(name) > 3) Refuse();
///     if (ConfusableSkeleton(LookOf(name)) == ConfusableSkeleton(LookOf(taken))) Refuse();

#include <string>
#include <string_view>

namespace NORV {

/// The text in Unicode's composed form (NFC), so that one look has one encoding.
std::string NormalizedText(std::string_view utf8);
/// Whether the text holds a control, a format character (the zero-width space and joiners, the direction marks,
/// embeddings, overrides and isolates), another character that is drawn as nothing, or a line or paragraph break.
bool HasHiddenCharacters(std::string_view utf8);
/// Whether the text starts or ends with white space, a space of any script or a filler.
bool HasBlankAtAnEnd(std::string_view utf8);
/// Whether the character draws as a blank or a mere stroke where a letter could stand: the Braille blank, the Hangul
/// fillers, the tatweel that stretches an Arabic word, and their kind.
bool IsFiller(char32_t point);
/// The text decomposed with its compatibility forms (NFKD: wide, circled and styled letters become plain ones),
/// without its marks (Mn, Me), fillers and spaces (Zs).
std::string LookOf(std::string_view utf8);
/// Whether the text holds a letter of any script.
bool HasLetter(std::string_view utf8);
/// The most marks (Mn, Me) that follow one another in the decomposed text: those that one letter carries.
int MostMarksOnOneLetter(std::string_view utf8);
/// Equal for two texts that ICU's spoof checker finds confusable, letter case aside.
std::string ConfusableSkeleton(std::string_view utf8);

/// The most marks that one letter of a name may carry: more than an honest name needs, since an Arabic letter takes a
/// shadda and a vowel, a Vietnamese one two marks.
inline constexpr int MostMarksOnALetter = 3;
/// The rule for every name that one player writes for the others to read (a player's, a game's, a room's): it hides
/// no character, neither starts nor ends with a blank, shows a letter or a digit once its marks, fillers and spaces
/// are set aside, and heaps no more than `MostMarksOnALetter` marks on a letter. A player's own name must also hold a
/// letter.
bool IsShowableName(std::string_view utf8);

}  // namespace NORV
