#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

/// A soak plays many cases, each of which follows from its seed alone. To add a kind, add a file that defines
/// a soak::Registration.
namespace soak {

/// Named sums over all the cases of a run. A name holds no white space.
class Tally {
public:
    void add(const std::string& name, double amount = 1) { sums[name] += amount; }
    /// A name that begins with "most." holds the largest of the values given, not their sum.
    void keepMost(const std::string& name, double value) { sums[name] = std::max((*this)[name], value); }
    void merge(const std::string& name, double value) {
        name.starts_with("most.") ? keepMost(name, value) : add(name, value);
    }
    double operator[](const std::string& name) const { return sums.contains(name) ? sums.at(name) : 0; }
    /// 0 when there is nothing to divide by.
    double ratio(const std::string& name, const std::string& per) const {
        return (*this)[per] > 0 ? (*this)[name] / (*this)[per] : 0;
    }

    std::map<std::string, double> sums;
};

/// The highest share of successes that `successes` of `trials` still leave believable, at a confidence of
/// 99.9 % (the Wilson score bound). It widens as the trials get fewer, to 1 when there are none, so a gate on
/// it holds at any sample size without failing a sound run by chance.
inline double upperBound(double successes, double trials) {
    if (trials <= 0) return 1;
    constexpr double z = 3.09;
    const double share = successes / trials;
    const double spread = z * std::sqrt(share * (1 - share) / trials + z * z / (4 * trials * trials));
    return (share + z * z / (2 * trials) + spread) / (1 + z * z / trials);
}

/// Fails the case that is being played. So does any other exception, a crash or a hang.
inline void require(bool holds, const std::string& otherwise) {
    if (!holds) throw std::runtime_error(otherwise);
}

/// Made once in each worker process.
class Player {
public:
    virtual ~Player() = default;
    virtual void play(std::uint32_t seed, Tally& tally) = 0;
};

struct Kind {
    std::string name;
    std::string summary;
    int defaultCount = 1;
    /// For a kind whose count is of something smaller than a case. It is rounded up to whole cases.
    int countPerCase = 1;
    /// A case that takes longer than this, in real seconds, hangs.
    unsigned patience = 120;
    std::function<std::unique_ptr<Player>()> makePlayer;
    /// The run's last line.
    std::function<std::string(const Tally&)> figures;
    /// What is wrong with the run as a whole, or nothing. May be empty.
    std::function<std::string(const Tally&)> complaint;
};

struct Registration {
    explicit Registration(Kind kind);
};

}  // namespace soak
