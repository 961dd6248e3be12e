#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace NORV::Testing {

struct ScriptLine {
    /// "file:12"
    std::string place;
    std::string text;
};

/// The lines of a scenario, with its includes spliced in.
class Script {
public:
    /// "-" reads standard input, a line at a time.
    explicit Script(const std::filesystem::path& file);
    /// From a text, whose includes are found in that folder.
    Script(const std::string& lines, const std::filesystem::path& folder);

    bool IsInteractive() const { return m_IsInteractive; }
    std::optional<ScriptLine> Next();
    /// How many lines a fresh process must skip to go on from here.
    size_t Position() const { return m_IsInteractive ? 0 : m_Next; }
    void Seek(size_t position) { m_Next = position; }

private:
    void AddFile(const std::filesystem::path& file, int depth);
    void AddLines(std::istream& input, const std::filesystem::path& file, int depth);
    void AddLine(ScriptLine line, const std::filesystem::path& folder, int depth);

    bool m_IsInteractive = false;
    std::vector<ScriptLine> m_Lines;
    size_t m_Next = 0;
};

}  // namespace NORV::Testing
