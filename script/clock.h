#pragma once
// The seam through which the time reaches the program, so tests can fix it.

#include <cstdint>

namespace tks {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds since 1970-01-01 00:00:00 UTC.
  virtual std::int64_t now() const = 0;
};

/// The system clock.
class SystemClock : public Clock {
 public:
  std::int64_t now() const override;
};

/// A clock that always says the same time, for tests.
class FixedClock : public Clock {
 public:
  explicit FixedClock(std::int64_t seconds) : seconds_(seconds) {}
  std::int64_t now() const override { return seconds_; }

 private:
  std::int64_t seconds_;
};

}  // namespace tks
