/*
 * Runs the chosen tours on each chosen screen shape and writes their pictures below the folder
 * given first. One backend, populated once, serves all the runs, while each run gets a Tour of its
 * own. A failed tour is reported and the rest still run; the exit code is 0 when all succeed, 1
 * when a tour failed and 2 for wrong arguments.
 */
#include <cstdio>
#include <filesystem>
#include <set>

#include "tools/src/screenshots/Tour.h"

namespace {

struct Shape {
    const char* name;
    engine::Size screen;
};

const std::vector<Shape> kShapes{{"16x9", {1920, 1080}}, {"20x9", {2400, 1080}}, {"4x3", {1440, 1080}}};

/// Those that `words` name, whose names it takes out; all of them when it names none.
template <class T>
std::vector<T> takeNamed(const std::vector<T>& all, std::set<std::string>& words) {
    // The result keeps the order of `all`, whatever the order of the words.
    std::vector<T> named;
    for (const T& each : all) {
        if (words.erase(each.name) > 0) named.push_back(each);
    }
    return named.empty() ? all : named;
}

int printUsage() {
    std::fputs("Usage: screenshots DIR [SHAPE...] [TOUR...]\nShapes:", stderr);
    for (const Shape& shape : kShapes)
        std::fprintf(stderr, " %s", shape.name);
    std::fputs("\nTours:", stderr);
    for (const Route& route : kRoutes)
        std::fprintf(stderr, " %s", route.name);
    std::fputs("\n", stderr);
    return 2;
}

bool photograph(const Route& route, const Shape& shape, const std::filesystem::path& folder,
                const TestBackend& backend) {
    try {
        std::filesystem::create_directories(folder / shape.name);
        const auto saveToFile = [&](Driver& game, const std::string& name) {
            // Gives, for example, DIR/16x9/login-01-splash.png.
            const std::string path = (folder / shape.name / route.name).string() + "-" + name + ".png";
            Tour::require(game.screenshot(path), "save " + path);
        };
        // Lives inside the try, so its player is deleted before the next tour starts, also when
        // the walk throws.
        Tour tour(shape.screen, saveToFile, backend);
        route.walk(tour);
        std::printf("%s %s: %i pictures\n", shape.name, route.name, tour.picturesSaved());
        return true;
    } catch (const std::exception& error) {
        std::printf("%s %s FAILED: %s\n", shape.name, route.name, error.what());
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return printUsage();
    std::set<std::string> words(argv + 2, argv + argc);
    const std::vector<Shape> shapes = takeNamed(kShapes, words);
    const std::vector<Route> routes = takeNamed(kRoutes, words);
    // Shapes and tours have each taken out their names, so a word that is left names neither.
    if (!words.empty()) return printUsage();

    // Line buffering shows each result as its tour ends, even when the output goes to a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const TestBackend backend;
    populate(backend);
    bool complete = true;
    for (const Shape& shape : shapes) {
        for (const Route& route : routes)
            complete &= photograph(route, shape, argv[1], backend);
    }
    return complete ? 0 : 1;
}
