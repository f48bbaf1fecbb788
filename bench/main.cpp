// The benchmarks' entry: they start the game as the test fixtures do, in a
// fresh folder with the repo's gfx/ linked in, so the best score the start
// reads is never the machine's highscore.txt. Run from the repo root.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/scratch_folder.h"

int main(int argc, char** argv) {
  // A report file named from here must not land in the scratch folder,
  // which goes at the end.
  const std::string out_flag = "--benchmark_out=";
  std::vector<std::string> kept(argv, argv + argc);
  std::vector<char*> args;
  for (std::string& a : kept) {
    if (a.rfind(out_flag, 0) == 0 && a.size() > out_flag.size())
      a = out_flag + std::filesystem::absolute(a.substr(out_flag.size())).string();
    args.push_back(a.data());
  }
  args.push_back(nullptr);
  argc = int(args.size()) - 1;
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ScratchFolder scratch;
  if (!scratch.enter("bench")) {
    std::fprintf(stderr, "crunchtime_bench: no scratch folder in %s\n",
                 std::filesystem::temp_directory_path().string().c_str());
    return 1;
  }
  scratch.link_pictures();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
