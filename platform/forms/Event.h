#pragma once
// Synchronous events with several listeners. A listener's Subscription ends its subscription when it is
// destroyed, so an owner that dies takes its handlers with it; a handler may drop any subscription, its own
// included, or destroy the object that raised the event while the raise is running.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/forms/Subscription.h"

namespace platform {

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        list_->slots.push_back(slot);
        return Subscription(list_, slot);
    }

    // Handlers run in subscription order. The list is copied first: handlers added during the raise wait for
    // the next one, handlers removed during it are skipped, and the raising object may be destroyed meanwhile.
    void Raise(Args... args) const {
        auto keep = list_;
        auto slots = keep->slots;
        for (auto& base : slots) {
            if (!base->alive) continue;
            auto slot = std::static_pointer_cast<Slot>(base);
            slot->handler(args...);
        }
    }

    bool HasListeners() const { return !list_->slots.empty(); }

private:
    struct Slot : detail::SlotBase {
        Handler handler;
    };
    std::shared_ptr<detail::SlotList> list_ = std::make_shared<detail::SlotList>();
};

} // namespace platform
