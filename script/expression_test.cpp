#include "script/expression.h"

#include <gtest/gtest.h>

#include "script/lexer_test_support.h"

namespace tks {
namespace {

using testing::LexerRun;
using testing::read_one;
using testing::Seen;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

/// One evaluation and what it left behind.
struct Evaluation {
  int code;            ///< what evaluate_expression returned
  std::int64_t value;  ///< value() afterwards
  std::string err;     ///< messages
  Seen next;           ///< the token read next, outside the expression
};

struct Evaluating : LexerRun {
  explicit Evaluating(const std::string& text, int signed_count = 0, MapEnvironment environment = {})
      : LexerRun(text, std::move(environment)) {
    ctx.state.signed_count = signed_count;
    ctx.state.vars = {1, 2, 3, 4, 1500};
  }
  Evaluation run() {
    const int code = evaluator.evaluate_expression();
    const std::int64_t value = evaluator.value();
    EXPECT_EQ(lexer.expression_depth, 0);
    return Evaluation{code, value, err.str(), read_one(*this)};
  }
  ExpressionEvaluator evaluator{ctx, lexer};
};

TEST(Expression, ValuesInBothModes) {
  struct Case {
    const char* text;
    std::int64_t when_unsigned;
    std::int64_t when_signed;
  };
  const Case cases[] = {
      {"1 + 2 * 3", 7, 7},
      {"(1 + 2) * 3", 9, 9},
      {"2 * 3 + 1", 7, 7},
      {"10 - 3 - 2", 5, 5},
      {"6 & 3 == 2", 0, 0},
      {"1 | 2 ^ 3", 1, 1},
      {"6 | 1", 7, 7},
      {"6 ^ 3", 5, 5},
      {"7 / 0", 7, 7},
      {"7 % 0", 7, 7},
      {"1 << 64", 1, 1},
      {"1 << 65", 2, 2},
      {"1 << 2 + 3", 32, 32},
      {"1 + 2 << 3", 24, 24},
      {"2 << 1 << 2", 32, 32},
      {"2 < 3 < 1", 0, 0},
      {"2 == 2 == 2", 0, 0},
      {"3 <> 5", -1, -1},
      {"5 <> 5", 0, 0},
      {"5 != 5", 0, 0},
      {"5 = 5", 1, 1},
      {"5 equals 5", 1, 1},
      {"4 >= 5", 0, 0},
      {"5 <= 5", 1, 1},
      {"5 ? 7", 5, 5},
      {"0 ? 7", 7, 7},
      {"0 ? 1 : 2", 2, 2},
      {"1 ? 2 : 3 ? 4 : 5", 2, 2},
      {"0 ? 2 : 0 ? 4 : 5", 5, 5},
      {"1 ? 0 ? 6 : 7 : 8", 7, 7},
      {"5 -- 3", 8, 8},
      {"5 ++ 3", 8, 8},
      {"5 - -3", 8, 8},
      {"--5", 5, 5},
      {"- -5", 5, 5},
      {"+5", 5, 5},
      {"!0", 1, 1},
      {"!7", 0, 0},
      {"~0", -1, -1},
      {"- ! 0", -1, -1},
      {"1 || 0", 1, 1},
      {"0 or 0", 0, 0},
      {"3 && 4", 1, 1},
      {"3 and 0", 0, 0},
      {"1 ^^ 1", 0, 0},
      {"1 xor 0", 1, 1},
      {"1 or 0 and 0", 1, 1},
      {"count greater 1000 and count smaller 2000", 1, 1},
      {"3 multiplied 4 divided 2 modulo 5", 1, 1},
      {"1 plus 2 minus 3", 0, 0},
      {"a + b + c + d + count", 1510, 1510},
      {"signed", 0, 1},
      {"unsigned", 1, 0},
      {"18446744073709551615 + 2", 1, 1},
      {"3 * -1", -3, -3},
      {"sign 0", 0, 0},
      // Only the mode tells these apart.
      {"-1 > 0", 1, 0},
      {"-1 >= 1", 1, 0},
      {"-1 <= 1", 0, 1},
      {"-1 <> 1", 1, -1},
      {"-7 / 2", 9223372036854775804, -3},
      {"-7 % 2", 1, -1},
      {"-8 >> 1", 9223372036854775804, -4},
      {"\\ -3", -3, 3},
      {"sign -3", 1, -1},
      {"\\ (-9223372036854775807 - 1)", kMin, kMin},
      {"(-9223372036854775807 - 1) / -1", 0, kMin},
      {"(-9223372036854775807 - 1) % -1", kMin, 0},
  };
  for (const Case& c : cases) {
    for (const int signed_count : {0, 1}) {
      SCOPED_TRACE(std::string(c.text) + (signed_count ? " (signed)" : " (unsigned)"));
      Evaluating e(c.text, signed_count);
      const Evaluation result = e.run();
      EXPECT_EQ(result.code, TK_NUMBER);
      EXPECT_EQ(result.value, signed_count ? c.when_signed : c.when_unsigned);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.next.token, TK_EOF);
    }
  }
}

TEST(Expression, EnvironmentValuesAndTheDefaultOperator) {
  using Vars = std::map<std::string, std::string>;
  struct Case {
    const char* name;
    MapEnvironment env;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"empty", MapEnvironment(Vars{{"LIMIT", ""}}), 1000},
      {"zero", MapEnvironment(Vars{{"LIMIT", "0"}}), 1000},
      {"unset", MapEnvironment(), 1000},
      {"set", MapEnvironment(Vars{{"LIMIT", "0x20"}}), 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Evaluating e("$LIMIT ? 1000", 0, c.env);
    EXPECT_EQ(e.run().value, c.expected);
  }
}

TEST(Expression, MessagesAndTheTokenLeftToRead) {
  struct Case {
    const char* text;
    int code;
    std::optional<std::int64_t> value;
    std::string err;
    int next;
    std::string next_text;
  };
  const std::string head = "TKS Syntax error in line 1 ";
  const Case cases[] = {
      // Operands missing after levels 8 to 10 are dropped without a message.
      {"5 < )", TK_NUMBER, 5, "", ')', ")"},
      {"5 == bkg", TK_NUMBER, 5, "", TK_BKG, "bkg"},
      {"5 >> \"s\"", TK_NUMBER, 5, "", TK_STRING, "s"},
      // ... but reported after the other binary levels.
      {"5 * )", TK_NUMBER, 5, head + "(`)'): Expected numeric expression.\n", ')', ")"},
      {"5 || \"s\"", TK_NUMBER, 5, head + "(`s'): Expected numeric expression.\n", TK_STRING, "s"},
      {"5 +", TK_NUMBER, 5, head + "(`+'): Unexpected end of file.\n", TK_EOF, "+"},
      {"5 & ", TK_NUMBER, 5, head + "(`&'): Unexpected end of file.\n", TK_EOF, "&"},
      // No operand at all: the token goes back to the caller, which reports.
      {"", TK_EOF, std::nullopt, "", TK_EOF, ""},
      {")", ')', std::nullopt, "", TK_EOF, ")"},
      {"\"text\" 5", TK_STRING, std::nullopt, "", TK_NUMBER, "5"},
      {"none", TK_NONE, std::nullopt, "", TK_EOF, "none"},
      // Prefix operators report once per chain.
      {"- )", ')', std::nullopt, head + "(`)'): Expected integral value.\n", TK_EOF, ")"},
      {"- - ! ~ bkg", TK_BKG, std::nullopt, head + "(`bkg'): Expected integral value.\n", TK_EOF, "bkg"},
      {"- ! ", TK_EOF, std::nullopt, "", TK_EOF, "!"},
      {"5 * - )", TK_NUMBER, 5,
       head + "(`)'): Expected integral value.\n" + head + "(`)'): Expected numeric expression.\n", ')', ")"},
      // Parentheses.
      {"(1 + 2; bkg", TK_NUMBER, 3, head + "(`;'): Missing parenthesis.\n", TK_BKG, "bkg"},
      {"(1", TK_NUMBER, 1, head + "(`1'): Missing parenthesis.\n", TK_EOF, "1"},
      {"(", TK_EOF, std::nullopt, head + "(`('): Unexpected end of file.\n", TK_EOF, "("},
      {"() 5", '(', std::nullopt, head + "(`)'): Expected numeric expression.\n", TK_NUMBER, "5"},
      // The conditional.
      {"1 ? )", TK_NUMBER, std::nullopt, head + "(`)'): Expected numeric expression.\n", ')', ")"},
      {"1 ? 2 : )", TK_NUMBER, std::nullopt, head + "(`)'): Expected numeric expression.\n", ')', ")"},
      {"1 ?", TK_NUMBER, std::nullopt, head + "(`?'): Expected numeric expression.\n", TK_EOF, "?"},
      // Separators end an expression and are then dropped.
      {"1, b = 2", TK_NUMBER, 1, "", TK_VARIABLE, "b"},
      {"1; bkg", TK_NUMBER, 1, "", TK_BKG, "bkg"},
      {"1 'bkg", TK_NUMBER, 1, "", TK_BKG, "bkg"},
      {"7 5", TK_NUMBER, 7, "", TK_NUMBER, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Evaluating e(c.text);
    const Evaluation result = e.run();
    EXPECT_EQ(result.code, c.code);
    if (c.value) {
      EXPECT_EQ(result.value, *c.value);
    }
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.next.token, c.next);
    EXPECT_EQ(result.next.text, c.next_text);
  }
}

TEST(Expression, OperandsAlwaysTakeEffect) {
  Evaluating e("0 && pop + 0 * tos, 5");
  e.ctx.state.stack[15] = 9;
  const Evaluation result = e.run();
  EXPECT_EQ(result.code, TK_NUMBER);
  EXPECT_EQ(result.value, 0);
  EXPECT_EQ(e.ctx.state.stack_top, 15u);
  EXPECT_EQ(result.next.token, TK_NUMBER);
}

TEST(Expression, NestingWithinTheLimitIsEvaluated) {
  const int depth = kMaxExpressionNesting - 1;  // the outermost expression counts as one
  const struct {
    const char* name;
    std::string text;
    std::int64_t expected;
  } cases[] = {
      {"parentheses", std::string(depth, '(') + "7" + std::string(depth, ')'), 7},
      {"prefix operators", std::string(depth, '!') + "7", (depth % 2 == 0) ? 1 : 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Evaluating e(c.text);
    const Evaluation result = e.run();
    EXPECT_EQ(result.code, TK_NUMBER);
    EXPECT_EQ(result.value, c.expected);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.next.token, TK_EOF);
  }
}

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(Expression, TooDeepANestingEndsTheInputWithOneMessage) {
  constexpr int kHostile = 100000;
  const struct {
    const char* name;
    std::string text;
    std::string token;
  } cases[] = {
      {"parentheses", repeated("(", kHostile) + "1" + repeated(")", kHostile) + " bkg", "("},
      {"just one too many", repeated("(", kMaxExpressionNesting) + "1" + repeated(")", kMaxExpressionNesting),
       "("},
      {"prefix operators", repeated("!", kHostile) + "1", "!"},
      {"order operators", repeated("1 < ", kHostile) + "1", "<"},
      {"shifts", repeated("1 << ", kHostile) + "1", "<<"},
      {"conditionals", repeated("1 ? ", kHostile) + "1", "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Evaluating e("\n" + c.text);
    const Evaluation result = e.run();
    EXPECT_EQ(result.code, TK_EOF);
    EXPECT_EQ(result.err, "TKS Syntax error in line 2 (`" + c.token + "'): Expression nested too deeply.\n");
    EXPECT_EQ(result.next.token, TK_EOF);
    // The evaluator is ready for the next call, which sees the end.
    EXPECT_EQ(e.evaluator.evaluate_expression(), TK_EOF);
    EXPECT_EQ(e.err.str(), result.err);
  }
}

TEST(Expression, TooDeepANestingInAnIncludedFileReturnsToTheScript) {
  Evaluating e("\n\nbkg 5");
  EXPECT_EQ(e.lexer.next_token(), TK_BKG);
  e.lexer.push_include(std::make_unique<StringCharStream>(std::string("\n").append(repeated("-(", 5000))), "deep.tks");
  EXPECT_EQ(e.lexer.next_token(), '{');
  EXPECT_EQ(e.evaluator.evaluate_expression(), TK_EOF);
  EXPECT_EQ(e.err.str(), "deep.tks: TKS Syntax error in line 2 (`('): Expression nested too deeply.\n");
  EXPECT_EQ(e.lexer.include_depth(), 0u);
  EXPECT_EQ(e.ctx.position.include_name, std::nullopt);
  EXPECT_EQ(e.lexer.line_number(), 3u);
  EXPECT_EQ(e.lexer.next_token(), TK_EOF);
}

}  // namespace
}  // namespace tks
