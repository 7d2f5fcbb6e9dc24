#pragma once
// The offscreen platform's screens, set through the platform's own interface (Qt's private
// Gui headers: link Qt6::GuiPrivate).
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QScreen>
#include <gtest/gtest.h>
#include <qpa/qplatformnativeinterface.h>
#include <vector>

namespace guitest {

using GetScreenConfiguration = QJsonObject (*)(QPlatformNativeInterface*);
using SetScreenConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);

// The offscreen platform's configuration as it started, put back after each test.
inline const QJsonObject& startingConfiguration() {
    static const QJsonObject config = [] {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        auto get = reinterpret_cast<GetScreenConfiguration>(native->nativeResourceForIntegration("configuration"));
        return get ? get(native) : QJsonObject();
    }();
    return config;
}

inline void setConfiguration(const QJsonObject& config) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    ASSERT_NE(native, nullptr);
    auto set = reinterpret_cast<SetScreenConfiguration>(native->nativeResourceForIntegration("setConfiguration"));
    ASSERT_TRUE(set) << "the platform cannot change its screens";
    set(config, native);
}

// The offscreen platform's screens. The first keeps the name of the screen the platform
// started with, so that it is never taken away; the others come and go.
inline void setScreens(const std::vector<QRect>& rects) {
    QJsonObject config = startingConfiguration();
    ASSERT_FALSE(config.isEmpty()) << "the platform tells no configuration";
    const QString first = config["screens"].toArray().at(0)["name"].toString();
    QJsonArray screens;
    for (size_t i = 0; i < rects.size(); ++i) {
        const QRect& r = rects[i];
        screens.append(QJsonObject{{"name", i == 0 ? first : QStringLiteral("test-screen-%1").arg(i)},
                                   {"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()},
                                   {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1.0}});
    }
    config["screens"] = screens;
    setConfiguration(config);
    ASSERT_EQ(QGuiApplication::screens().size(), qsizetype(rects.size()));
}

}  // namespace guitest
