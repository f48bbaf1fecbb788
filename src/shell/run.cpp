#include "shell/run.h"

#include <cstdio>
#include <string>

#include "rules/hiscore.h"
#include "shell/game.h"
#include "shell/saved_run.h"
#include "shell/text_layer.h"
#include "state/game_state.h"
#include "ui/message_feed.h"

namespace {

// The game as the backend runs it. Where the system keeps the run in
// progress (a file beside the best score, the page's storage) it is taken
// up at the start and kept then, at every spent hour, at a new run, when
// the frames end and whenever the system says it may end us; once the run
// is won or lost it is forgotten.
class Play final : public plat::Game {
 public:
  bool frame() override {
    if (!::frame()) return false;
    if (keeping_ && (hours_left != kept_hours_ || runs_started() != kept_run_)) keep();
    // Handed on only when it changed: the page rebuilds its words from it.
    if (plat::backend().shows_text()) {
      std::string words = text_state();
      if (words != shown_words_) {
        shown_words_ = std::move(words);
        plat::backend().show_text(shown_words_);
      }
    }
    return true;
  }
  bool may_sleep(uint32_t* until) override { return ::may_sleep(until); }
  const std::string& pointed_at() const override { return hover_text; }

  void keep() override {
    if (!keeping_) return;
    kept_hours_ = hours_left;
    kept_run_ = runs_started();
    if (run_worth_keeping()) {
      const std::string text = save_run(uint32_t(plat::millisecs()));
      plat::backend().keep_run(&text);
    } else {
      plat::backend().keep_run(nullptr);
    }
  }

  void files_changed() override { hiscore = read_hiscore(); }

  // Left with Escape, the close box or the end screen: a run still going
  // is there to take up next time, a won or lost one is not.
  void ended() override { keep(); }

  void take_up() {
    plat::Backend& b = plat::backend();
    keeping_ = b.keeps_runs();
    if (!keeping_) return;
    std::string text;
    if (!b.kept_run(&text)) {
      b.note_kept_run("none", "");
      return;
    }
    std::string why;
    if (restore_run(text, uint32_t(plat::millisecs()), &why)) {
      if (!b.note_kept_run("restored", "")) TMessage::add_message(kRunGoesOnText);
      return;
    }
    b.keep_run(nullptr);
    if (why == "of an ended run") {
      b.note_kept_run("dropped: " + why, "");
      return;
    }
    if (!b.note_kept_run("dropped: " + why, "The game saved in this browser could not be used (" +
                                                why + "), so a new run has started."))
      TMessage::add_message(kRunDroppedText);
  }

 private:
  bool keeping_ = false;
  int kept_hours_ = -1;      // hours_left when the run was last kept
  int kept_run_ = -1;        // and which run that was (runs_started())
  std::string shown_words_;  // the text state the system shows
};

bool start_up_or_report() {
  std::string error;
  if (start_up(&error)) return true;
  std::fprintf(stderr, "crunchtime: %s\n", error.c_str());
  plat::backend().error_box(error);
  plat::shutdown();
  return false;
}

}  // namespace

int run_game(std::unique_ptr<plat::Backend> backend, const std::function<void()>& ready) {
  plat::init(std::move(backend));
  if (ready) ready();
  if (!start_up_or_report()) return 1;
  // The page calls it after this has returned.
  static Play play;
  play = Play();
  play.take_up();
  play.keep();
  if (plat::backend().run(play)) plat::shutdown();
  return 0;
}
