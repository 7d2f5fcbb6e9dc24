#pragma once
// A picture decoded on a worker while the window is built. Its step takes it when the path it
// reads then is the one the decode was started with, and decodes afresh otherwise.
#include <QImage>
#include <functional>
#include <future>
#include <string>

class EarlyPicture {
public:
    using Load = std::function<QImage(const std::string& path)>;

    void start(std::string path, Load load) {
        path_ = std::move(path);
        future_ = std::async(std::launch::async, [path = path_, load = std::move(load)] { return load(path); });
    }

    // Rethrows the early decode's failure.
    QImage take(const std::string& path, const Load& load) {
        if (future_.valid() && path == path_) return future_.get();
        return load(path);
    }

private:
    std::string path_;
    std::future<QImage> future_;
};
