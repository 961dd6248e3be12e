/*
 * Flattens script text into one list of runnable lines, each with the place it came from. Files
 * and texts are read whole at construction, while interactive input is fetched only once Next has
 * used up the list. Blank and # lines are dropped, so a position counts kept lines, not lines of a
 * file.
 */
#include "driver/script.h"

#include <unistd.h>

#include "driver/driver.h"

namespace NORV::Testing {
namespace {

constexpr int DeepestInclude = 16;

/// Unbuffered, so that a restarted process finds the rest of the input.
std::optional<std::string> ReadInputLine() {
    std::string line;
    for (char next; read(STDIN_FILENO, &next, 1) == 1; line += next) {
        if (next == '\n') return line;
    }
    // A blank line returns "" from the loop, so nullopt means that reading stopped with nothing
    // pending.
    return line.empty() ? std::nullopt : std::optional(line);
}

}  // namespace

Script::Script(const std::filesystem::path& file) : m_IsInteractive(file == "-") {
    if (!m_IsInteractive) AddFile(file, 0);
}

Script::Script(const std::string& lines, const std::filesystem::path& folder) {
    std::istringstream input(lines);
    // The invented name yields places such as "lines:3", and its parent_path is the folder again.
    AddLines(input, folder / "lines", 0);
}

std::optional<ScriptLine> Script::Next() {
    // Repeats because a comment adds no line, while an include may add several.
    while (m_IsInteractive && m_Next == m_Lines.size()) {
        const std::optional<std::string> text = ReadInputLine();
        if (!text) break;
        AddLine({"input", *text}, ".", 0);
    }
    return m_Next < m_Lines.size() ? std::optional(m_Lines[m_Next++]) : std::nullopt;
}

void Script::AddFile(const std::filesystem::path& file, int depth) {
    std::ifstream input(file);
    if (!input) throw ScenarioFailure("cannot read " + file.string());
    // The outermost file has depth 0, so 16 nested includes pass and the 17th throws.
    if (depth > DeepestInclude) throw ScenarioFailure(file.string() + " includes itself");
    AddLines(input, file, depth);
}

void Script::AddLines(std::istream& input, const std::filesystem::path& file, int depth) {
    int number = 0;
    for (std::string text; std::getline(input, text);) {
        AddLine({fmt::format("{}:{}", file.filename().string(), ++number), text}, file.parent_path(), depth);
    }
}

void Script::AddLine(ScriptLine line, const std::filesystem::path& folder, int depth) {
    const Words words(line.text);
    if (words.Count() == 0 || words.Text(0).starts_with('#')) return;
    if (words.Text(0) == "include") return AddFile(folder / words.Text(1), depth + 1);
    m_Lines.push_back({std::move(line.place), words.Rest(0)});
}

}  // namespace NORV::Testing
