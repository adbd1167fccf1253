/*
 * Ties a listener to one slot in an event's list. The slot is shared, but the list is held only
 * weakly, so a subscription may outlive its event. Moving hands the hold over, and Reset gives it
 * up.
 */
#pragma once
// A listener's hold on an event: it ends the subscription when destroyed, so an owner that dies takes its
// handlers with it.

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
        // Without this check, assigning to itself would end the subscription.
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        // Makes a second Reset, or one on a moved-from object, do nothing.
        if (!slot_) return;
        // Marked before removal, so whoever still holds the slot can see that it has ended.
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

} // namespace platform
