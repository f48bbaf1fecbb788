#include <cstdio>

#include "draw/draw.h"
#include "platform/platform.h"

namespace plat {

namespace {

struct Context {
  std::unique_ptr<Backend> backend;
  draw::Canvas canvas;
  Input input;
  draw::CollisionLayers layers;
  Chance chance;
  Pacer pacer;
  std::function<int(int, int)> chance_override;
};

// A plain pointer: no destructor runs at exit. A library that calls exit()
// (Xlib when the display is gone) must not have the window torn down on a
// dead connection; shutdown() tears everything down in order instead.
Context* g_ctx = nullptr;

}  // namespace

void init(std::unique_ptr<Backend> backend) {
  shutdown();
  g_ctx = new Context;
  g_ctx->backend = std::move(backend);
  draw::set_mask_color(255, 0, 255);
}

void shutdown() {
  delete g_ctx;
  g_ctx = nullptr;
}

Backend& backend() {
  return *g_ctx->backend;
}
draw::Canvas& canvas() {
  return g_ctx->canvas;
}
Input& input() {
  return g_ctx->input;
}
draw::CollisionLayers& layers() {
  return g_ctx->layers;
}

void set_chance_override(std::function<int(int, int)> f) {
  g_ctx->chance_override = std::move(f);
}

bool open_window(std::string* error) {
  return g_ctx->backend->open_window(error);
}
void pump() {
  g_ctx->backend->pump(g_ctx->input);
}

void set_icon(const uint32_t* argb, int side) {
  g_ctx->backend->set_icon(argb, side);
}
void wait_for_slot() {
  g_ctx->pacer.wait(*g_ctx->backend);
}
void show() {
  g_ctx->backend->show(g_ctx->canvas);
}
void idle_until(uint32_t until) {
  const uint32_t wake = g_ctx->pacer.wake_for(until);
  g_ctx->backend->wait_for_input(wake);
  // Woken by input: the next slot. Woken on time or a little after (a
  // system's wait may round up): the frame of that slot is made at once,
  // not a slot later.
  const uint32_t now = g_ctx->backend->ticks();
  g_ctx->pacer.skip_to(int32_t(now - wake) >= 0 ? wake : now);
}
void rest(uint32_t ms) {
  g_ctx->pacer.rest_until(g_ctx->backend->ticks() + ms);
}

bool Backend::run(Game& game) {
  uint32_t until = 0;
  while (game.frame()) {
    if (game.may_sleep(&until)) idle_until(until);
  }
  game.ended();
  return true;
}

bool frame_due(uint32_t early_ms) {
  return g_ctx->pacer.due(g_ctx->backend->ticks(), early_ms);
}

int32_t millisecs() {
  return int32_t(g_ctx->backend->ticks());
}
void delay(uint32_t ms) {
  g_ctx->backend->sleep(ms);
}
void seed(int32_t s) {
  g_ctx->chance.seed(s);
}
int32_t chance_state() {
  return g_ctx->chance.state();
}

int rand(int lo, int hi) {
  if (g_ctx->chance_override) return g_ctx->chance_override(lo, hi);
  return g_ctx->chance.range(lo, hi);
}

}  // namespace plat
