// Expressions: numbers, character constants, symbols, * for the current address, and
// the C operators | ^ & << >> + - * / % with unary - + ~, in C's order of precedence.
// Values are 32-bit; each field checks that its value fits.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "tools/asm/asm_internal.h"

// Turns the text of an operand into values, byte strings and pieces. asm_eval moves a Parser
// cursor along the text by recursive descent: parse_binary works through the operator levels,
// parse_primary guards the nesting depth, and parse_operand reads one value and goes back to
// parse_binary for a bracket. The current address, the symbols, the scope of local labels and the
// case option come from asm_state, so a result depends on the statement being assembled. The
// functions that look for commas and comments both step over quoted text with asm_skip_quoted.
std::string asm_hex(int64_t value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s(digits, '0');
    // Going through unsigned gives two's complement digits: -1 in 4 digits is "FFFF". Higher
    // digits are dropped without notice, so 0x12345 in 4 digits is "2345".
    uint64_t v = static_cast<uint64_t>(value);
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[i] = kDigits[v & 15];
    return s;
}

std::string asm_upper(std::string_view text) {
    std::string s(text);
    for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The result points into the caller's text and is valid only as long as that is.
std::string_view asm_trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// The value of the escape after a backslash at text[i]; i moves past it.
static bool read_escape(std::string_view text, size_t &i, int &value) {
    if (i >= text.size()) return false;
    char c = text[i++];
    switch (c) {
    case 'n': value = '\n'; return true;
    case 'r': value = '\r'; return true;
    case 't': value = '\t'; return true;
    case 'a': value = 7; return true;
    case 'b': value = 8; return true;
    case 'f': value = 12; return true;
    case 'v': value = 11; return true;
    case 'e': value = 27; return true;
    case '\\': case '\'': case '"': case '?': value = c; return true;
    // At most two hex digits are taken, so \x414 is the byte 0x41 followed by the character 4.
    case 'x': {
        value = 0;
        size_t start = i;
        for (; i < text.size() && i < start + 2 && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
            char d = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
            value = value * 16 + (d <= '9' ? d - '0' : d - 'a' + 10);
        }
        return i > start;
    }
    // One to three octal digits: \101 is 65, while \400 would be 256, more than a byte, and is
    // refused.
    default:
        if (c < '0' || c > '7') return false;
        value = c - '0';
        for (int k = 0; k < 2 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k) value = value * 8 + text[i++] - '0';
        return value <= 255;
    }
}

// text[i] must exist and be the opening quote; anything but an apostrophe is taken as the start of
// a string.
size_t asm_skip_quoted(std::string_view text, size_t i) {
    if (text[i] == '\'') {
        // 'c, 'c' or '\n'.
        i += 1;
        // Only the movement of i matters here: the value is dropped, and a bad escape is not
        // reported.
        if (i < text.size() && text[i] == '\\') {
            int v;
            ++i;
            read_escape(text, i, v);
        } else {
            ++i;
        }
        if (i < text.size() && text[i] == '\'') ++i;
        // A lone apostrophe at the end of the text has pushed i one past the end; the minimum
        // brings it back.
        return std::min(i, text.size());
    }
    // The character after a backslash is skipped, so \" does not close the string. Without a
    // closing quote the string runs to the end of the text.
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i + 1;
    }
    return text.size();
}

bool asm_string_bytes(std::string_view quoted, std::vector<uint8_t> &bytes) {
    // The first and last characters are dropped unchecked, so the caller must pass both quotes.
    std::string_view inner = quoted.substr(1, quoted.size() - 2);
    for (size_t i = 0; i < inner.size();) {
        if (inner[i] != '\\') {
            bytes.push_back(static_cast<uint8_t>(inner[i++]));
            continue;
        }
        ++i;
        int v;
        // The bytes before a bad escape have already been appended and stay in the vector.
        if (!read_escape(inner, i, v)) {
            asm_error("bad escape in string");
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

// The parts are trimmed views into text. Empty ones are kept: "a,,b" gives three parts, and an
// empty text gives one empty part.
std::vector<std::string_view> asm_split_commas(std::string_view text) {
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t start = 0, i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\'' || c == '"') {
            i = asm_skip_quoted(text, i);
            continue;
        }
        if (c == '(' || c == '[') ++depth;
        // A stray closing bracket must not take depth below zero, or no later comma would split.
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

namespace {

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)); }

// Characters that leave an operand unfinished when they end it, and that carry it on
// when the next word starts with them.
constexpr std::string_view kOpenEnd = "+-*/%&|^<>=!~,([#";
// The characters ( [ # ~ are left out because they can begin a comment: in "5 (note" the comment
// starts at the space after 5.
constexpr std::string_view kContinues = "+-*/%&|^<>=!,)]";

// Whether the operand written so far (text up to end, spaces trimmed) is complete.
bool operand_complete(std::string_view text) {
    text = asm_trim(text);
    if (text.empty()) return false;
    char last = text.back();
    if (last == '+') {
        // ,R+ and ,R++ end an indexed operand.
        std::string_view t = text;
        while (!t.empty() && t.back() == '+') t.remove_suffix(1);
        t = asm_trim(t);
        // ",X+" is complete, but "A+" still waits for a value. t is trimmed and has two characters
        // or more, so the text before the register is not blank and back() has something to read.
        if (t.size() >= 2 && std::string_view("XYUSxyus").find(t.back()) != std::string_view::npos &&
            asm_trim(t.substr(0, t.size() - 1)).back() == ',')
            return true;
        return false;
    }
    if (last == '*') {
        // * alone is the current address; after a value it multiplies.
        std::string_view before = asm_trim(text.substr(0, text.size() - 1));
        // "5*" is unfinished, while in "5+*" the star follows an operator and is the address.
        return before.empty() || kOpenEnd.find(before.back()) != std::string_view::npos;
    }
    return kOpenEnd.find(last) == std::string_view::npos;
}

}  // namespace

// In "5 + 3 note" the first space is passed because + continues the operand, the second because "5
// +" is open, and the third, at index 5, is returned. Spaces inside brackets never start a
// comment, but a ';' outside quotes does at any depth.
size_t asm_comment_start(std::string_view text) {
    size_t i = 0;
    int depth = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ';') return i;
        if (c == '\'' || c == '"') {
            i = asm_skip_quoted(text, i);
            continue;
        }
        if (c == '(' || c == '[') ++depth;
        if ((c == ')' || c == ']') && depth > 0) --depth;
        if (is_space(c) && depth == 0) {
            size_t next = i;
            while (next < text.size() && is_space(text[next])) ++next;
            if (next == text.size() || text[next] == ';') return i;
            if (operand_complete(text.substr(0, i)) && kContinues.find(text[next]) == std::string_view::npos)
                return i;
            i = next;
            continue;
        }
        ++i;
    }
    return text.size();
}

bool asm_is_symbol_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@';
}

bool asm_is_symbol_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@';
}

// With the scope MAIN, ".loop" becomes "MAIN.loop". Folding comes last, so it covers the scope too
// and gives "MAIN.LOOP".
std::string asm_symbol_name(std::string_view written) {
    std::string name(written);
    if (!written.empty() && (written[0] == '.' || written[0] == '@')) name = asm_state.scope + name;
    return asm_state.options.fold_case ? asm_upper(name) : name;
}

static int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is above every base in use, so the one comparison with the base in read_digits also
    // rejects characters that are no digits.
    return 99;
}

// Reads digits of the base from text at i; false when there are none or too many.
static bool read_digits(std::string_view text, size_t &i, int base, int64_t &value) {
    size_t start = i;
    value = 0;
    while (i < text.size() && (digit_value(text[i]) < base || text[i] == '_')) {
        // Underscores only separate digits: 1_000 is 1000. Checking the limit after every digit
        // keeps the next multiplication far inside 64 bits.
        if (text[i] != '_') value = value * base + digit_value(text[i]);
        if (value > 0xFFFFFFFFll) return false;
        ++i;
    }
    // A digit of a higher base or a letter straight after the number spoils it: %102 and 12G fail
    // instead of stopping early.
    if (i < text.size() && asm_is_symbol_char(text[i])) return false;
    return i > start;
}

// The whole text must be one unsigned number without spaces. The value is not wrapped: $FFFFFFFF
// gives 4294967295 here but -1 in an expression.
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

// pos may reach text.size() but must never pass it, because substr in peek throws beyond the end.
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

// Only the first failure is reported. Clearing ok also stops the operator loops in parse_binary,
// so the recursion unwinds without reading on.
void fail(Parser &p, const std::string &message) {
    if (p.ok) asm_error(message);
    p.ok = false;
}

// Keeps the low 32 bits and reads them as signed: 0x80000000 becomes -2147483648.
int64_t wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

AsmValue parse_binary(Parser &p, int level);
AsmValue parse_primary(Parser &p);
AsmValue parse_operand(Parser &p);

AsmValue parse_primary(Parser &p) {
    skip_space(p);
    // Brackets and unary operators both come back through here, so one count covers them. On
    // failure the cursor goes to the end, and depth need not be restored because nothing more is
    // parsed.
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
        // The operand is a primary, so a sign binds tighter than any binary operator: -2*3 is
        // (-2)*3.
        AsmValue v = parse_primary(p);
        if (c == '-') v.v = wrap32(-v.v);
        if (c == '~') v.v = wrap32(~v.v);
        return v;
    }
    // A star where a value is expected is the address; parse_binary takes the one between values.
    // So **2 is the address times two.
    if (c == '*') {
        ++p.pos;
        return {asm_state.pc, true};
    }
    if (c == '\'') {
        if (p.pos + 1 >= p.text.size()) {
            fail(p, "missing character after '");
            return {0, false};
        }
        // Read as unsigned so that bytes above 0x7F give 128 to 255 and not negative values.
        int v = static_cast<unsigned char>(p.text[p.pos + 1]);
        p.pos += 2;
        if (v == '\\' && !read_escape(p.text, p.pos, v)) {
            fail(p, "bad escape in character constant");
            return {0, false};
        }
        // The closing quote is optional: 'A+1 and 'A'+1 both give 66.
        if (p.pos < p.text.size() && p.text[p.pos] == '\'') ++p.pos;
        return {v, true};
    }
    if (c == '!') {
        ++p.pos;
        AsmValue v = parse_primary(p);
        v.v = v.v == 0;
        return v;
    }
    // @17 is octal; @name is a local label.
    if (c == '@' && p.pos + 1 < p.text.size() && std::isdigit(static_cast<unsigned char>(p.text[p.pos + 1]))) {
        size_t at = ++p.pos;
        int64_t v;
        if (read_digits(p.text, p.pos, 8, v)) return {wrap32(v), true};
        // Not octal after all, as in @19: the cursor returns to the @ and the text is read as a
        // symbol below.
        p.pos = at - 1;
    }
    // 1B and 1F: the nearest numeric local label 1 before or after this statement.
    if (std::isdigit(static_cast<unsigned char>(c))) {
        size_t j = p.pos;
        while (j < p.text.size() && std::isdigit(static_cast<unsigned char>(p.text[j]))) ++j;
        // This comes before the number cases, so a bare 1F is a label reference; the hex value is
        // written $1F or 0x1F.
        if (j < p.text.size() && std::strchr("BbFf", p.text[j]) &&
            (j + 1 == p.text.size() || !asm_is_symbol_char(p.text[j + 1]))) {
            std::string_view digits = p.text.substr(p.pos, j - p.pos);
            p.pos = j + 1;
            // Nine digits always fit an int; a longer number could make std::stoi throw.
            if (digits.size() > 9) {
                fail(p, "bad number in expression");
                return {0, false};
            }
            return asm_numeric_label(std::stoi(std::string(digits)), (p.text[j] | 0x20) == 'f');
        }
    }
    int base = 0;
    if (c == '$') {
        base = 16;
        ++p.pos;
    } else if (c == '%') {
        // Only a % in the place of a value gets here, so 7 % %10 is 7 modulo binary 10, which is
        // 1.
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
            // Calls asm_error and not fail, so ok stays true: the rest is still checked for
            // syntax, and asm_eval returns true with an unknown value. Callers must look at known
            // as well as at the result.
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
    // Unused slots are null, which parse_binary tests before comparing.
    const char *ops[4];
};
// The index is the level. A new operator needs an entry here, one in kOperators and a branch in
// apply.
const BinaryLevel kLevels[] = {
    {{"||"}},
    {{"&&"}},
    {{"|"}},
    {{"^"}},
    {{"&"}},
    {{"==", "=", "!=", "<>"}},
    {{"<", "<=", ">", ">="}},
    {{"<<", ">>"}},
    {{"+", "-"}},
    {{"*", "/", "%"}},
};
constexpr int kLevelCount = sizeof kLevels / sizeof kLevels[0];

// Every operator, the longer first, so that "<<" is never read as "<".
const char *const kOperators[] = {"||", "&&", "==", "!=", "<>", "<=", ">=", "<<", ">>", "|", "^",
                                  "&",  "<",  ">",  "=",  "+",  "-",  "*",  "/",  "%"};

// Both sides have been evaluated by now, so || and && do not short-circuit: 1 || 1/0 still reports
// a division by zero.
int64_t apply(Parser &p, const std::string &op, int64_t a, int64_t b, bool known) {
    if (op == "||") return a != 0 || b != 0;
    if (op == "&&") return a != 0 && b != 0;
    if (op == "==" || op == "=") return a == b;
    if (op == "!=" || op == "<>") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    if (op == "|") return a | b;
    if (op == "^") return a ^ b;
    if (op == "&") return a & b;
    if (op == "+") return wrap32(a + b);
    if (op == "-") return wrap32(a - b);
    if (op == "*") return wrap32(a * b);
    if (op == "<<" || op == ">>") {
        // An unknown operand carries a placeholder value, so errors that depend on the value are
        // reported only when both sides are known.
        if (b < 0 || b > 31) return known ? (fail(p, "shift count out of range"), 0) : 0;
        // The left shift works on the unsigned bits, and 1<<31 wraps to -2147483648. The right
        // shift keeps the sign: -8>>1 is -4.
        uint64_t ua = static_cast<uint32_t>(a);
        if (op == "<<") return wrap32(static_cast<int64_t>(ua << b));
        return wrap32(a >> b);
    }
    if (b == 0) return known ? (fail(p, "division by zero"), 0) : 0;
    // Whatever has no branch above ends up as %. Dividing in 64 bits lets -2147483648 / -1 wrap
    // instead of overflowing, and quotients round toward zero: -7/2 is -3 and -7%2 is -1.
    return op == "/" ? wrap32(a / b) : wrap32(a % b);
}

// Parses a chain of operators of one level, whose operands come from the next tighter level. In
// 2+3*4 the + level gets 3*4 back as 12 and yields 14. The loop groups from the left: 10-4-3 is 3.
AsmValue parse_binary(Parser &p, int level) {
    if (level == kLevelCount) return parse_primary(p);
    AsmValue left = parse_binary(p, level + 1);
    for (;;) {
        skip_space(p);
        const char *found = nullptr;
        // Searches all operators, not just this level's. Otherwise the | level, which is reached
        // before ||, would take the first bar of a||b as its own.
        for (const char *op : kOperators) {
            if (peek(p, op)) {
                found = op;
                break;
            }
        }
        bool here = false;
        for (const char *op : kLevels[level].ops) here = here || (op && found && std::string_view(op) == found);
        if (!here || !p.ok) return left;
        p.pos += std::string_view(found).size();
        AsmValue right = parse_binary(p, level + 1);
        // One unknown side makes the result unknown, even where the other side would settle it, as
        // in 0 && x.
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
    // Text left after a complete expression is an error: "5 6" reports the 6.
    if (p.ok && p.pos < p.text.size()) fail(p, "unexpected '" + std::string(p.text.substr(p.pos)) + "' in expression");
    if (!p.ok) value = {0, false};
    return p.ok;
}
