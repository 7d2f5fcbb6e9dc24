#pragma once
// A window's first frame is drawn into memory the system has not handed out yet, and taking
// it page by page costs as much as the drawing. This takes it beforehand, on a few threads,
// while the window waits for something else.
#include <future>
#include <vector>

class QWidget;

namespace widgets {

class BackingStoreWarmUp {
public:
    // Sizes the top-level `window`'s backing store as its next frame will, and starts
    // writing to each of its pages. Does nothing for a store that is not a plain image.
    explicit BackingStoreWarmUp(QWidget* window);
    // Waits for the writes: call before the window draws.
    ~BackingStoreWarmUp();

    BackingStoreWarmUp(const BackingStoreWarmUp&) = delete;
    BackingStoreWarmUp& operator=(const BackingStoreWarmUp&) = delete;

private:
    std::vector<std::future<void>> parts_;
};

}  // namespace widgets
