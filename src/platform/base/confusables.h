#pragma once
/// Names as people see them. Two names that differ only in how their letters are encoded, in letter case or in
/// letters that look alike (a Cyrillic "а" for a Latin "a") read as one name to whoever sees them; a name may also
/// hide characters that show nothing, or that turn the direction of the text around it.
///
///     const std::string name = NormalizedText(typed);
///     if (HasHiddenCharacters(name) || HasSpaceAtAnEnd(name)) Refuse();
///     if (ConfusableSkeleton(name) == ConfusableSkeleton(taken)) Refuse();

#include <string>
#include <string_view>

namespace NORV {

/// The text in Unicode's composed form (NFC), so that one look has one encoding.
std::string NormalizedText(std::string_view utf8);
/// Whether the text holds a control, a format character (the zero-width space and joiners, the direction marks,
/// embeddings, overrides and isolates), another character that is drawn as nothing, or a line or paragraph break.
bool HasHiddenCharacters(std::string_view utf8);
/// Whether the text starts or ends with white space.
bool HasSpaceAtAnEnd(std::string_view utf8);
/// Equal for two texts that ICU's spoof checker finds confusable, letter case aside.
std::string ConfusableSkeleton(std::string_view utf8);

}  // namespace NORV
