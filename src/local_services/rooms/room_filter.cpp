/*
 * Parses a filter's text into a tree of nodes by recursive descent, then walks that tree against a
 * room's properties. Each level of precedence has its own method: Or calls And, And calls Not, and
 * Not reads a comparison or goes back to Or for a bracket. They share one cursor, which only moves
 * forward, and any failure leaves by an exception, so a half-built tree never gets out. A finished
 * tree is const, so copies of a filter can share it.
 */
#include "local_services/rooms/room_filter.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

namespace NORV::LocalServices {

// And and Or use both children, Not only the left one, and Compare none: key, op and value mean
// something for Compare alone.
struct RoomFilter::Node {
    enum class Kind { And, Or, Not, Compare };
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    Kind kind = Kind::Compare;
    std::shared_ptr<const Node> left, right;
    std::string key;
    Op op = Op::Equal;
    std::string value;
};

namespace {

using Node = RoomFilter::Node;
using NodePtr = std::shared_ptr<const Node>;

/// Bounds the depth of brackets and NOTs, so that a hostile filter cannot exhaust the stack.
constexpr int MostDepth = 32;
// Also bounds what MostDepth does not: a chain of ORs or ANDs nests to the left, one level for
// each join, and Evaluate recurses down it. A join takes at least six characters, as in "a=1OR ",
// so 1024 allow about 170 levels.
constexpr size_t MostLength = 1024;

// The whole text must read as a number: "1.5" gives 1.5, but "12abc" gives nothing, since reading
// stops before its end.
std::optional<double> AsNumber(std::string_view text) {
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return number;
}

class Parser {
public:
    explicit Parser(std::string_view text) : m_Text(text) {}

    NodePtr Filter() {
        NodePtr root = Or(0);
        SkipSpace();
        // Without this, "A=1 B=2" would pass as "A=1" and the rest would be silently ignored.
        if (m_At != m_Text.size()) Fail("unexpected text");
        return root;
    }

private:
    // The place is the cursor's offset in bytes, counted from 0: where reading stopped, which may
    // lie past the start of the faulty piece.
    [[noreturn]] void Fail(std::string_view what) const {
        throw std::invalid_argument(std::string(what) + " at " + std::to_string(m_At) + " in the filter");
    }

    void SkipSpace() {
        while (m_At < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_At]))) ++m_At;
    }

    /// Takes a keyword, in any case, when it stands whole at this place.
    bool Keyword(std::string_view word) {
        SkipSpace();
        // Cannot wrap below zero, because the cursor never passes the end of the text.
        if (m_Text.size() - m_At < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            // Only the filter's letter is raised, so callers must give the word in capitals.
            if (std::toupper(static_cast<unsigned char>(m_Text[m_At + i])) != word[i]) return false;
        }
        // A longer name that begins with the word is not the keyword: "ORDER" is no OR. On a
        // mismatch the cursor has passed nothing but spaces, so the caller can try something else
        // at the same place.
        const size_t after = m_At + word.size();
        if (after < m_Text.size() &&
            (std::isalnum(static_cast<unsigned char>(m_Text[after])) || m_Text[after] == '_')) {
            return false;
        }
        m_At = after;
        return true;
    }

    bool Symbol(std::string_view symbol) {
        SkipSpace();
        if (m_Text.substr(m_At, symbol.size()) != symbol) return false;
        m_At += symbol.size();
        return true;
    }

    static NodePtr Join(Node::Kind kind, NodePtr left, NodePtr right) {
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // AND binds tighter, since each side of an OR is a whole And: "A=1 OR B=1 AND C=1" means A=1
    // OR (B=1 AND C=1).
    NodePtr Or(int depth) {
        NodePtr left = And(depth);
        while (Keyword("OR")) left = Join(Node::Kind::Or, left, And(depth));
        return left;
    }

    NodePtr And(int depth) {
        NodePtr left = Not(depth);
        while (Keyword("AND")) left = Join(Node::Kind::And, left, Not(depth));
        return left;
    }

    // Depth grows only here, by one for each NOT or bracket, and is checked before going deeper:
    // 32 nested brackets pass, the 33rd fails. NOT takes just the next term, so "NOT A=1 AND B=2"
    // means (NOT A=1) AND B=2.
    NodePtr Not(int depth) {
        if (depth > MostDepth) Fail("too deep");
        if (Keyword("NOT")) return Join(Node::Kind::Not, Not(depth + 1), nullptr);
        if (Symbol("(")) {
            NodePtr inner = Or(depth + 1);
            if (!Symbol(")")) Fail("a missing ')'");
            return inner;
        }
        return Compare();
    }

    NodePtr Compare() {
        auto node = std::make_shared<Node>();
        node->key = Identifier();
        // Symbols of two characters are tried before those of one: if "<" came first, "<=5" would
        // leave "=5" to be read as the value.
        if (Symbol("!=") || Symbol("<>")) {
            node->op = Node::Op::NotEqual;
        } else if (Symbol("<=")) {
            node->op = Node::Op::LessOrEqual;
        } else if (Symbol(">=")) {
            node->op = Node::Op::GreaterOrEqual;
        } else if (Symbol("=")) {
            node->op = Node::Op::Equal;
        } else if (Symbol("<")) {
            node->op = Node::Op::Less;
        } else if (Symbol(">")) {
            node->op = Node::Op::Greater;
        } else {
            Fail("a missing comparison");
        }
        node->value = Literal();
        return node;
    }

    std::string Identifier() {
        SkipSpace();
        const size_t start = m_At;
        if (m_At >= m_Text.size() || !std::isalpha(static_cast<unsigned char>(m_Text[m_At]))) Fail("a missing name");
        while (m_At < m_Text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_Text[m_At])) || m_Text[m_At] == '_')) {
            ++m_At;
        }
        return std::string(m_Text.substr(start, m_At - start));
    }

    std::string Literal() {
        SkipSpace();
        if (Symbol("'")) {
            std::string value;
            while (true) {
                if (m_At >= m_Text.size()) Fail("an unclosed text");
                const char c = m_Text[m_At++];
                // A quote ends the text unless another follows it at once: 'it''s' gives it's, and
                // '' right after the comparison gives an empty text.
                if (c != '\'') {
                    value += c;
                } else if (m_At < m_Text.size() && m_Text[m_At] == '\'') {
                    value += '\'';
                    ++m_At;
                } else {
                    return value;
                }
            }
        }
        const size_t start = m_At;
        if (m_At < m_Text.size() && (m_Text[m_At] == '-' || m_Text[m_At] == '+')) ++m_At;
        while (m_At < m_Text.size() &&
               (std::isdigit(static_cast<unsigned char>(m_Text[m_At])) || m_Text[m_At] == '.')) {
            ++m_At;
        }
        const std::string number(m_Text.substr(start, m_At - start));
        // The scan above also lets through "-", "1.2.3" or nothing at all; this turns them down.
        if (!AsNumber(number)) Fail("a missing value");
        return number;
    }

    std::string_view m_Text;
    size_t m_At = 0;
};

bool Evaluate(const Node& node, const Json& properties) {
    switch (node.kind) {
        case Node::Kind::And:
            return Evaluate(*node.left, properties) && Evaluate(*node.right, properties);
        case Node::Kind::Or:
            return Evaluate(*node.left, properties) || Evaluate(*node.right, properties);
        case Node::Kind::Not:
            return !Evaluate(*node.left, properties);
        case Node::Kind::Compare:
            break;
    }
    const auto found = properties.find(node.key);
    // False for every operator, != included. NOT still inverts it: for a room without C9,
    // "C9!='x'" fails while "NOT C9='x'" matches.
    if (found == properties.end() || !found->is_string()) return false;
    const std::string& text = found->get_ref<const std::string&>();
    int order;
    // Quotes in the filter make no difference here: "10" is greater than '9' as a number, though
    // it sorts before it as text. If either side is no number, both compare as text, case
    // included.
    const std::optional<double> left = AsNumber(text), right = AsNumber(node.value);
    if (left && right) {
        order = *left < *right ? -1 : (*left > *right ? 1 : 0);
    } else {
        order = text.compare(node.value);
    }
    switch (node.op) {
        case Node::Op::Equal:
            return order == 0;
        case Node::Op::NotEqual:
            return order != 0;
        case Node::Op::Less:
            return order < 0;
        case Node::Op::LessOrEqual:
            return order <= 0;
        case Node::Op::Greater:
            return order > 0;
        case Node::Op::GreaterOrEqual:
            return order >= 0;
    }
    return false;
}

}  // namespace

RoomFilter RoomFilter::Parse(std::string_view text) {
    if (text.size() > MostLength) throw std::invalid_argument("the filter is too long");
    RoomFilter filter;
    // Text of nothing but spaces counts as empty too: it leaves the root null, which Matches takes
    // as a match for any room.
    bool blank = true;
    for (const char c : text) blank = blank && std::isspace(static_cast<unsigned char>(c));
    if (!blank) filter.m_Root = Parser(text).Filter();
    return filter;
}

bool RoomFilter::Matches(const Json& properties) const {
    return !m_Root || Evaluate(*m_Root, properties);
}

}  // namespace NORV::LocalServices
