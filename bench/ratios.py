#!/usr/bin/env python3
"""Prints the benchmark figures as ratios of two benchmarks of one run.

  build/default/crunchtime_bench --benchmark_repetitions=5 \\
      --benchmark_report_aggregates_only=true \\
      --benchmark_out=bench.json --benchmark_out_format=json
  bench/ratios.py bench.json

Medians of CPU time when the run has repetitions, else the single times.
CPU time leaves out the time the shared machine gives to other processes.
"""
import json
import sys


def load(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    medians = {r["run_name"]: r["cpu_time"] for r in runs
               if r.get("aggregate_name") == "median"}
    if medians:
        return medians
    return {r["run_name"]: r["cpu_time"] for r in runs if r.get("run_type") == "iteration"}


def main():
    t = load(sys.argv[1] if len(sys.argv) > 1 else "bench.json")

    def ratio(label, num, den, target=None):
        if num not in t or den not in t:
            return
        r = t[num] / t[den]
        verdict = ""
        if target is not None:
            verdict = "  (target <= %g: %s)" % (target, "met" if r <= target else "MISSED")
        print("%-58s %8.3f%s" % (label, r, verdict))

    # The unit: the fastest fill of the whole frame this machine did in the
    # run (the C library's memset or our Canvas::cls).
    fills = [k for k in ("BM_WholeFrameFill", "BM_WholeFrameFill_Memset") if k in t]
    if fills:
        unit = min(fills, key=lambda k: t[k])
        t["fastest fill"] = t[unit]
        print("unit: the fastest whole-frame fill, %s (%.1f us)" % (unit, t[unit] / 1000))

    print("busiest frame")
    ratio("  ours frame() / SDL software frame (no hover label)",
          "BM_Busiest_OurFrame", "BM_Busiest_SdlSoftware/0", 1 / 3)
    ratio("  ours drawing with hover / SDL software frame with it",
          "BM_Busiest_OurDrawWithHover", "BM_Busiest_SdlSoftware/1", 1 / 3)
    ratio("  ours frame() in fastest fills", "BM_Busiest_OurFrame", "fastest fill", 8)
    ratio("  ours drawing with hover in fastest fills",
          "BM_Busiest_OurDrawWithHover", "fastest fill", 8)
    ratio("  SDL software frame (with hover) in fastest fills",
          "BM_Busiest_SdlSoftware/1", "fastest fill")
    ratio("  Canvas::cls / memset", "BM_WholeFrameFill", "BM_WholeFrameFill_Memset")
    ratio("  plain std::fill / memset", "BM_WholeFrameFill_StdFill", "BM_WholeFrameFill_Memset")
    print("busiest frame by kind of work (with hover), ours / SDL's software renderer")
    for arg, kind in (("2", "pictures"), ("4", "text"), ("8", "polygons, lines and rectangles"),
                      ("15", "all, clear included")):
        ratio("  " + kind, "BM_Kind_Ours/" + arg, "BM_Kind_Sdl/" + arg, 1 / 3)
    print("start-up scene")
    ratio("  frame() drawn anew in fastest fills", "BM_StartUpScene/Frame", "fastest fill", 8)
    ratio("  frame() of the still scene / frame() drawn anew",
          "BM_StartUpScene/StillFrame", "BM_StartUpScene/Frame")
    print("item hit tests (four item updates) against drawing")
    for z in ("14", "56", "224"):
        zoom = int(z) / 10
        ratio("  zoom %g: updates / the four item draws" % zoom,
              "BM_HitTest_ItemUpdates/" + z, "BM_HitTest_ItemDraws/" + z, 0.1)
        ratio("  zoom %g: updates / the whole frame's drawing" % zoom,
              "BM_HitTest_ItemUpdates/" + z, "BM_HitTest_FrameDraw/" + z, 0.1)


if __name__ == "__main__":
    main()
