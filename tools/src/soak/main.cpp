// Spreads the seeds of a soak over worker processes, and gathers what they find.

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Strings.h"
#include "tools/src/soak/Soak.h"

namespace soak {
namespace {

// Registration objects elsewhere fill this map before main() starts, in an order that the language
// leaves open between source files. A static inside a function is built on its first call, so
// whichever registers first finds a ready map.
std::map<std::string, Kind>& kinds() {
    static std::map<std::string, Kind> registered;
    return registered;
}

// After parse() succeeds, `kind` points into the map of kinds, whose elements stay where they are,
// and `seeds` holds at least one seed.
struct Options {
    const Kind* kind = nullptr;
    int seed = 1;
    int count = 0;
    int fresh = 0;
    int jobs = 1;
    /// Those of the count, then the fresh ones.
    std::vector<std::uint32_t> seeds;

    int cases() const { return static_cast<int>(seeds.size()); }
};

// A fixed run finds only what its seeds happen to show, so a run may also try seeds that no run has tried.
// Kept below 2^31, so that `--seed` takes them back.
std::vector<std::uint32_t> seedsOf(const Options& options) {
    // Rounds up, so that a part of a case becomes a whole one: at 500 per case, a count of 1 or
    // 500 gives one seed and 501 gives two. Needs a count of at least 1, which parse() checks
    // first.
    const int counted = (options.count - 1) / options.kind->countPerCase + 1;
    std::vector<std::uint32_t> seeds;
    seeds.reserve(counted + options.fresh);
    for (int i = 0; i < counted; ++i) {
        seeds.push_back(static_cast<std::uint32_t>(options.seed) + i);
    }
    std::random_device device;
    for (int i = 0; i < options.fresh; ++i) {
        seeds.push_back(device() >> 1);
    }
    return seeds;
}

struct Worker {
    pid_t pid = 0;
    // Opened before the fork, so both processes share one file and one position in it.
    std::FILE* tallyFile = nullptr;
    // Shared with the worker, so that it is known even after a crash.
    std::uint32_t* currentSeed = nullptr;
};

std::optional<Options> parse(const std::vector<std::string>& arguments) {
    // A kind followed by pairs of flag and value makes an odd number of arguments. An empty list
    // is even, so it is turned away before `arguments[0]` is read.
    if (arguments.size() % 2 == 0 || !kinds().contains(arguments[0])) return std::nullopt;
    Options options{.kind = &kinds()[arguments[0]]};
    options.count = options.kind->defaultCount;
    const std::map<std::string, int*> flags{{"--seed", &options.seed},
                                            {"--count", &options.count},
                                            {"--fresh", &options.fresh},
                                            {"--jobs", &options.jobs}};
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        if (!flags.contains(arguments[i])) return std::nullopt;
        *flags.at(arguments[i]) = engine::parseInt(arguments[i + 1]);
    }
    if (options.seed < 0 || options.count < 1 || options.fresh < 0 || options.jobs < 1) return std::nullopt;
    options.seeds = seedsOf(options);
    // No more workers than seeds, which is why startWorker() may read `seeds[job]` for every job.
    options.jobs = std::min(options.jobs, options.cases());
    return options;
}

void printUsage() {
    std::puts("usage: tools/soak KIND [--seed N] [--count N] [--fresh N] [--jobs N] [--sanitize]");
    for (const auto& [name, kind] : kinds()) {
        std::printf("  %-8s %s\n", name.c_str(), kind.summary.c_str());
    }
}

// Plays every jobs-th seed, and stops at the first that fails.
int work(const Options& options, int job, const Worker& self) {
    Tally tally;
    int status = EXIT_SUCCESS;
    try {
        // One player serves all the seeds of this worker. It is made inside the try, so an
        // exception from its making is reported too.
        const std::unique_ptr<Player> player = options.kind->makePlayer();
        // With three jobs, job 1 plays the seeds at places 1, 4, 7 and so on.
        for (int i = job; i < options.cases(); i += options.jobs) {
            *self.currentSeed = options.seeds[i];
            // Each call replaces the alarm of the seed before. If it goes off, SIGALRM ends the
            // process, and finishWorker() reports a hang.
            alarm(options.kind->patience);
            player->play(*self.currentSeed, tally);
        }
    } catch (const std::exception& violation) {
        std::printf("violation at seed %u: %s\n", *self.currentSeed, violation.what());
        status = EXIT_FAILURE;
    }
    // Written after a violation too, so the finished part still counts. A name must be free of
    // spaces and at most 127 characters long, or finishWorker() reads it wrongly; 17 digits bring
    // a double back exactly.
    for (const auto& [name, sum] : tally.sums) {
        std::fprintf(self.tallyFile, "%s %.17g\n", name.c_str(), sum);
    }
    std::fflush(nullptr);
    return status;
}

// Returns in the parent only; the child leaves through std::exit(). Ordinary memory is separate
// after a fork, so the current seed lives in a shared mapping.
Worker startWorker(const Options& options, int job) {
    void* shared =
        mmap(nullptr, sizeof(std::uint32_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    Worker worker{.tallyFile = std::tmpfile(), .currentSeed = static_cast<std::uint32_t*>(shared)};
    // The fork comes last, so no child is started without its mapping and its file.
    if (shared == MAP_FAILED || !worker.tallyFile || (worker.pid = fork()) < 0) {
        std::perror("soak");
        std::exit(EXIT_FAILURE);
    }
    if (worker.pid != 0) return worker;
    *worker.currentSeed = options.seeds[job];
    std::exit(work(options, job, worker));
}

bool finishWorker(const Options& options, const Worker& worker, Tally& tally) {
    int status = 0;
    // The wait must come before the rewind, since moving the shared position would disturb a
    // worker that is still writing.
    waitpid(worker.pid, &status, 0);

    std::rewind(worker.tallyFile);
    char name[128];
    for (double sum = 0; std::fscanf(worker.tallyFile, "%127s %lf", name, &sum) == 2;) {
        tally.merge(name, sum);
    }
    std::fclose(worker.tallyFile);

    if (WIFSIGNALED(status)) {
        std::printf("violation: %s\n",
                    WTERMSIG(status) == SIGALRM ? "the game hangs" : strsignal(WTERMSIG(status)));
    }
    // Covers a violation that the worker has printed itself as well as a death by signal. A count
    // of 1 rounds up to one case, so the command plays just this seed.
    if (status != 0) {
        std::printf("to reproduce: tools/soak %s --seed %u --count 1\n", options.kind->name.c_str(),
                    *worker.currentSeed);
    }
    return status == 0;
}

bool run(const Options& options) {
    if (options.fresh > 0) {
        std::printf("fresh seeds:");
        for (auto seed = options.seeds.end() - options.fresh; seed != options.seeds.end(); ++seed) {
            std::printf(" %u", *seed);
        }
        std::printf("\n");
        // Text still in the buffer would be copied into each worker by the fork, and printed again
        // by each.
        std::fflush(stdout);
    }
    std::vector<Worker> workers;
    workers.reserve(options.jobs);
    for (int job = 0; job < options.jobs; ++job) {
        workers.push_back(startWorker(options, job));
    }
    Tally tally;
    bool passed = true;
    for (const Worker& worker : workers) {
        // finishWorker() stands to the left of `&&`, so that every worker is waited for and
        // tallied even after one has failed.
        passed = finishWorker(options, worker, tally) && passed;
    }

    const Kind& kind = *options.kind;
    // Judges the sums of all workers together, so the command to reproduce it repeats the whole
    // count and not one seed.
    if (const std::string complaint = kind.complaint ? kind.complaint(tally) : ""; !complaint.empty()) {
        std::printf("violation: %s\nto reproduce: tools/soak %s --seed %i --count %i%s\n", complaint.c_str(),
                    kind.name.c_str(), options.seed, options.count,
                    options.fresh > 0 ? ", with the fresh seeds above one by one" : "");
        passed = false;
    }
    std::printf("%s %s: %s\n", kind.name.c_str(), passed ? "passed" : "FAILED", kind.figures(tally).c_str());
    return passed;
}

}  // namespace

Registration::Registration(Kind kind) {
    const std::string name = kind.name;
    // A later kind of the same name replaces the earlier one.
    kinds()[name] = std::move(kind);
}

}  // namespace soak

// Exits with 2 for arguments it can't use, and with 1 for a run that found a violation.
int main(int argc, char** argv) {
    const std::optional<soak::Options> options = soak::parse({argv + 1, argv + argc});
    if (!options) {
        soak::printUsage();
        return 2;
    }
    return soak::run(*options) ? EXIT_SUCCESS : EXIT_FAILURE;
}
