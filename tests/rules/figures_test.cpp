// How to play states the rules' figures: each must be the rules' own, and
// no figure may stand in the text unchecked.
#include "rules/figures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "shell/how_to_play.h"
#include "state/game_state.h"

namespace {

// The text as one line: a phrase may wrap.
std::string flat_text() {
  std::string out;
  for (char ch : how_to_play_text()) {
    if (ch == '\n' || ch == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += ch;
    }
  }
  return out;
}

TEST(HowToPlay, StatesTheRulesFigures) {
  struct Row {
    const char* before;
    int figure;
    const char* after;
  };
  const Row rows[] = {
      {"You have ", kDeadlineHours, " hours"},
      {"a ", kDeadlineHours, "th per hour left"},
      {"game to ", 100, " % progress"},
      {"\"Get work done\": ", kWorkHours, " hours"},
      {"", kNoWorkHunger, " % hunger stops it"},
      {"at ", kHalfWorkCaffeine, " % caffeine or more it counts half"},
      {"can reach ", kHalfWorkCaffeine, " %"},
      {"+", kCupCaffeine, " % caffeine"},
      {"Self esteem: -", kEsteemLostPerHour, " an hour"},
      {"-", kEsteemLostPerSelfClick, " a click on you"},
      {"+", kCactusEsteem, " a click on Jerry"},
      {"meal takes ", kMealHours, " hours"},
      {"menu at DKR ", kPizzaPrice, " "},
      {"you start with DKR ", 0, ";"},
      {"a prank (-", kPrankEsteem, " self esteem)"},
      {"or DKR ", kMoneyWon, "."},
      {"Mom stays ", kVisitHours, " hours"},
      {"(hunger ", 0, ", self esteem 0)"},
      {"hunger 0, self esteem ", 0, ")"},
      {"Past ", kFallAsleepAbove, " % tired"},
      {"(over ", kBedAbove, " % tired)"},
  };
  const std::string text = flat_text();
  std::set<size_t> checked;  // where each checked figure starts
  for (const Row& r : rows) {
    const std::string before = r.before;
    const std::string phrase = before + std::to_string(r.figure) + r.after;
    const size_t at = text.find(phrase);
    EXPECT_NE(at, std::string::npos) << "missing: " << phrase;
    if (at != std::string::npos) checked.insert(at + before.size());
  }
  // Every figure in the text, but for key names (F1, F11).
  for (size_t i = 0; i < text.size(); ++i) {
    const auto digit = [&](size_t k) { return std::isdigit(static_cast<unsigned char>(text[k])); };
    if (!digit(i) ||
        (i > 0 && (digit(i - 1) || std::isalpha(static_cast<unsigned char>(text[i - 1])))))
      continue;
    EXPECT_TRUE(checked.count(i)) << "a figure no rule holds: "
                                  << text.substr(i > 20 ? i - 20 : 0, 40);
  }
}

}  // namespace
