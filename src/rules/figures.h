// The rules' figures a player is told in How to play, in one place so the
// text can be held to them (tests/rules/figures_test.cpp).
#pragma once

constexpr int kWorkHours = 3;          // one "Get work done"
constexpr int kHalfWorkCaffeine = 70;  // caffeine at or above it halves work
constexpr int kNoWorkHunger = 100;     // too hungry to work at all
constexpr int kCupCaffeine = 30;       // one cup from the kettle
constexpr int kEsteemLostPerHour = 10;
constexpr int kEsteemLostPerSelfClick = 5;
constexpr int kCactusEsteem = 40;  // Jerry cheered up
constexpr int kMealHours = 4;      // the fridge's ambitious meal
constexpr int kPizzaPrice = 150;
constexpr int kPrankEsteem = 60;  // lost to a prank call
constexpr int kMoneyWon = 200;
constexpr int kVisitHours = 10;       // Mom on the sofa
constexpr int kFallAsleepAbove = 90;  // fatigue
constexpr int kBedAbove = 20;         // fatigue the bed wants
