#pragma once
// Synchronous events with several listeners. A listener's Subscription ends its subscription when it is
// destroyed, so an owner that dies takes its handlers with it; a handler may drop any subscription, its own
// included, or destroy the object that raised the event while the raise is running.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
struct SlotBase {
    bool alive = true;
    virtual ~SlotBase() = default;
};
struct SlotList {
    std::vector<std::shared_ptr<SlotBase>> slots;
};
} // namespace detail

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SlotList> list, std::shared_ptr<detail::SlotBase> slot)
        : list_(std::move(list)), slot_(std::move(slot)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (!slot_) return;
        slot_->alive = false;
        if (auto list = list_.lock()) {
            std::erase(list->slots, slot_);
        }
        slot_.reset();
        list_.reset();
    }
    bool Active() const { return slot_ && slot_->alive && !list_.expired(); }

private:
    std::weak_ptr<detail::SlotList> list_;
    std::shared_ptr<detail::SlotBase> slot_;
};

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
