#pragma once
// Usage events sent through the host's web log: an event name with (key, value) pairs.

#include <type_traits>
#include <utility>
#include <vector>

class NuGameWebLog {
  public:
    static NuGameWebLog* sharedInstance();

    // log(event, key1, value1, key2, value2, ..., nullptr): the pairs up to the first null key or
    // null value are added, then the event is sent. Only texts are accepted; a missing terminator
    // is harmless.
    template <typename... Texts>
    void log(const char* event, Texts... texts) {
        static_assert((std::is_convertible_v<Texts, const char*> && ...), "web-log arguments must be texts");
        std::vector<const char*> list{static_cast<const char*>(texts)...};
        std::vector<std::pair<const char*, const char*>> pairs;
        for (std::size_t i = 0; i + 1 < list.size() && list[i] && list[i + 1]; i += 2)
            pairs.emplace_back(list[i], list[i + 1]);
        logPairs(event, pairs);
    }

    // The type-safe core of log.
    void logPairs(const char* event, const std::vector<std::pair<const char*, const char*>>& pairs);

  private:
    NuGameWebLog() = default;
};
