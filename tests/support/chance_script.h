// Chance as a test scripts it, the one way tests answer the game's draws.
// Each answer names the range the game must ask for it in. Strict (the
// rules' tests): the draws come in the order scripted, and a draw out of
// order or unscripted fails the test. With a rule for the rest (otherwise()),
// an answer waits for the first draw of its range and the rule answers
// every other draw.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "platform/platform.h"

// One expected draw: the range the game must ask for and the value to give.
struct Draw {
  int lo, hi, value;
};

class ChanceScript {
 public:
  // The game's draws come here from now on, until plat::init() makes a new
  // context.
  void install() {
    plat::set_chance_override([this](int lo, int hi) { return draw(lo, hi); });
  }
  void expect(Draw d, int times = 1) {
    for (int i = 0; i < times; ++i) answers_.push_back(d);
  }
  // Ahead of every answer scripted so far.
  void expect_first(Draw d) { answers_.push_front(d); }
  void otherwise(std::function<int(int lo, int hi)> rule) { rule_ = std::move(rule); }
  size_t left() const { return answers_.size(); }

  int draw(int lo, int hi) {
    if (rule_) {
      for (auto it = answers_.begin(); it != answers_.end(); ++it)
        if (it->lo == lo && it->hi == hi) {
          const int v = it->value;
          answers_.erase(it);
          return v;
        }
      return rule_(lo, hi);
    }
    if (answers_.empty()) {
      ADD_FAILURE() << "unscripted draw in " << lo << ".." << hi;
      return hi;  // the least eventful answer for every draw of the game
    }
    const Draw d = answers_.front();
    answers_.pop_front();
    EXPECT_EQ(d.lo, lo);
    EXPECT_EQ(d.hi, hi);
    EXPECT_TRUE(d.value >= lo && d.value <= hi) << "scripted " << d.value << " outside range";
    return d.value;
  }

 private:
  std::deque<Draw> answers_;
  std::function<int(int, int)> rule_;
};
