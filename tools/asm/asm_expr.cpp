// Expressions: numbers, character constants, symbols, * for the current address, and
// the C operators | ^ & << >> + - * / % with unary - + ~, in C's order of precedence.
// Values are 32-bit; each field checks that its value fits.
#include <cctype>

#include "tools/asm/asm_internal.h"

std::string asm_hex(int64_t value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s(digits, '0');
    uint64_t v = static_cast<uint64_t>(value);
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[i] = kDigits[v & 15];
    return s;
}

std::string asm_upper(std::string_view text) {
    std::string s(text);
    for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string_view asm_trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// Skips a character constant 'c or 'c' starting at i; returns the index after it.
static size_t skip_char_constant(std::string_view text, size_t i) {
    i += 2;
    if (i < text.size() && text[i] == '\'') ++i;
    return i;
}

std::vector<std::string_view> asm_split_commas(std::string_view text) {
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t start = 0, i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\'') {
            i = skip_char_constant(text, i);
            continue;
        }
        if (c == '"') {
            size_t end = text.find('"', i + 1);
            i = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        if (c == '(' || c == '[') ++depth;
        if ((c == ')' || c == ']') && depth > 0) --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(asm_trim(text.substr(start, i - start)));
            start = i + 1;
        }
        ++i;
    }
    parts.push_back(asm_trim(text.substr(start)));
    return parts;
}

size_t asm_comment_start(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ';') return i;
        if (c == '\'') {
            i = skip_char_constant(text, i);
        } else if (c == '"') {
            size_t end = text.find('"', i + 1);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            ++i;
        }
    }
    return text.size();
}

bool asm_is_symbol_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@';
}

bool asm_is_symbol_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@';
}

std::string asm_symbol_name(std::string_view written) {
    if (!written.empty() && (written[0] == '.' || written[0] == '@'))
        return asm_state.scope + std::string(written);
    return std::string(written);
}

static int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// Reads digits of the base from text at i; false when there are none or too many.
static bool read_digits(std::string_view text, size_t &i, int base, int64_t &value) {
    size_t start = i;
    value = 0;
    while (i < text.size() && (digit_value(text[i]) < base || text[i] == '_')) {
        if (text[i] != '_') value = value * base + digit_value(text[i]);
        if (value > 0xFFFFFFFFll) return false;
        ++i;
    }
    if (i < text.size() && asm_is_symbol_char(text[i])) return false;
    return i > start;
}

bool asm_parse_number(const std::string &text, int64_t &value) {
    std::string_view t = text;
    size_t i = 0;
    int base = 10;
    if (t.size() > 1 && t[0] == '$') {
        base = 16;
        i = 1;
    } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        i = 2;
    }
    return read_digits(t, i, base, value) && i == t.size();
}

namespace {

// Deeper nesting than this is not a real program; the limit keeps the recursion
// within the stack for any input.
constexpr int kMaxNesting = 200;

struct Parser {
    std::string_view text;
    size_t pos;
    bool ok;
    int depth;
};

void skip_space(Parser &p) {
    while (p.pos < p.text.size() && std::isspace(static_cast<unsigned char>(p.text[p.pos]))) ++p.pos;
}

bool peek(Parser &p, std::string_view token) {
    skip_space(p);
    return p.text.substr(p.pos, token.size()) == token;
}

void fail(Parser &p, const std::string &message) {
    if (p.ok) asm_error(message);
    p.ok = false;
}

int64_t wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

AsmValue parse_binary(Parser &p, int level);
AsmValue parse_primary(Parser &p);
AsmValue parse_operand(Parser &p);

AsmValue parse_primary(Parser &p) {
    skip_space(p);
    if (++p.depth > kMaxNesting) {
        fail(p, "expression nested too deeply");
        p.pos = p.text.size();
        return {0, false};
    }
    AsmValue v = parse_operand(p);
    --p.depth;
    return v;
}

AsmValue parse_operand(Parser &p) {
    if (p.pos >= p.text.size()) {
        fail(p, "missing value in expression");
        return {0, false};
    }
    char c = p.text[p.pos];
    if (c == '(') {
        ++p.pos;
        AsmValue v = parse_binary(p, 0);
        if (!peek(p, ")")) {
            fail(p, "missing ')' in expression");
            return {0, false};
        }
        ++p.pos;
        return v;
    }
    if (c == '-' || c == '+' || c == '~') {
        ++p.pos;
        AsmValue v = parse_primary(p);
        if (c == '-') v.v = wrap32(-v.v);
        if (c == '~') v.v = wrap32(~v.v);
        return v;
    }
    if (c == '*') {
        ++p.pos;
        return {asm_state.pc, true};
    }
    if (c == '\'') {
        if (p.pos + 1 >= p.text.size()) {
            fail(p, "missing character after '");
            return {0, false};
        }
        int64_t v = static_cast<unsigned char>(p.text[p.pos + 1]);
        p.pos += 2;
        if (p.pos < p.text.size() && p.text[p.pos] == '\'') ++p.pos;
        return {v, true};
    }
    int base = 0;
    if (c == '$') {
        base = 16;
        ++p.pos;
    } else if (c == '%') {
        base = 2;
        ++p.pos;
    } else if (c == '0' && p.pos + 1 < p.text.size() && (p.text[p.pos + 1] == 'x' || p.text[p.pos + 1] == 'X')) {
        base = 16;
        p.pos += 2;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
        base = 10;
    }
    if (base != 0) {
        int64_t v;
        if (!read_digits(p.text, p.pos, base, v)) {
            fail(p, "bad number in expression");
            return {0, false};
        }
        return {wrap32(v), true};
    }
    if (asm_is_symbol_start(c)) {
        size_t start = p.pos;
        while (p.pos < p.text.size() && asm_is_symbol_char(p.text[p.pos])) ++p.pos;
        std::string_view written = p.text.substr(start, p.pos - start);
        std::string name = asm_symbol_name(written);
        auto it = asm_state.symbols.find(name);
        if (it == asm_state.symbols.end()) {
            asm_error("undefined symbol '" + std::string(written) + "'");
            return {0, false};
        }
        if (!it->second.known) {
            asm_error("symbol '" + std::string(written) + "' has no value (circular definition?)");
            return {0, false};
        }
        return {it->second.value, true};
    }
    fail(p, std::string("unexpected '") + c + "' in expression");
    return {0, false};
}

// Binary operators from the loosest to the tightest binding.
struct BinaryLevel {
    const char *ops[3];
};
const BinaryLevel kLevels[] = {
    {{"|", nullptr, nullptr}},
    {{"^", nullptr, nullptr}},
    {{"&", nullptr, nullptr}},
    {{"<<", ">>", nullptr}},
    {{"+", "-", nullptr}},
    {{"*", "/", "%"}},
};
constexpr int kLevelCount = sizeof kLevels / sizeof kLevels[0];

int64_t apply(Parser &p, const std::string &op, int64_t a, int64_t b, bool known) {
    if (op == "|") return a | b;
    if (op == "^") return a ^ b;
    if (op == "&") return a & b;
    if (op == "+") return wrap32(a + b);
    if (op == "-") return wrap32(a - b);
    if (op == "*") return wrap32(a * b);
    if (op == "<<" || op == ">>") {
        if (b < 0 || b > 31) return known ? (fail(p, "shift count out of range"), 0) : 0;
        uint64_t ua = static_cast<uint32_t>(a);
        if (op == "<<") return wrap32(static_cast<int64_t>(ua << b));
        return wrap32(a >> b);
    }
    if (b == 0) return known ? (fail(p, "division by zero"), 0) : 0;
    return op == "/" ? wrap32(a / b) : wrap32(a % b);
}

AsmValue parse_binary(Parser &p, int level) {
    if (level == kLevelCount) return parse_primary(p);
    AsmValue left = parse_binary(p, level + 1);
    for (;;) {
        skip_space(p);
        const char *found = nullptr;
        for (const char *op : kLevels[level].ops) {
            if (op && peek(p, op)) {
                found = op;
                break;
            }
        }
        if (!found || !p.ok) return left;
        p.pos += std::string_view(found).size();
        AsmValue right = parse_binary(p, level + 1);
        bool known = left.known && right.known;
        left.v = apply(p, found, left.v, right.v, known);
        left.known = known;
    }
}

}  // namespace

bool asm_eval(std::string_view text, AsmValue &value) {
    Parser p{text, 0, true, 0};
    if (asm_trim(text).empty()) {
        asm_error("missing expression");
        value = {0, false};
        return false;
    }
    value = parse_binary(p, 0);
    skip_space(p);
    if (p.ok && p.pos < p.text.size()) fail(p, "unexpected '" + std::string(p.text.substr(p.pos)) + "' in expression");
    if (!p.ok) value = {0, false};
    return p.ok;
}
