// The console's 手机遥控: the button, the addresses, the QR code, the PIN and the settings.
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "board/console.h"
#include "board/boardwindow.h"
#include "board/input.h"
#include "core/remotesettings.h"
#include "remote/qrcode.h"
#include "remote/server.h"
#include "widgets/errorbox.h"

namespace {

// This is both the side of the label set in buildRemote and the size that qrPicture aims its
// picture at, so the two change together.
constexpr int kQrPixels = 200;
constexpr int kQrQuietModules = 4;

// Renders the text as black squares on white, at a whole number of pixels per module so that the
// edges stay sharp. When the encoder yields size 0 the result is a null pixmap, and the label
// stays blank.
QPixmap qrPicture(const std::string& text) {
    const remote::QrCode code = remote::EncodeQr(text);
    if (code.size == 0) return {};
    // The light margin counts on both sides. A code of 25 modules becomes 33 with it, the scale is
    // 200 / 33 = 6, and the picture is 198 pixels square, which fits the 200 pixel label.
    const int modules = code.size + 2 * kQrQuietModules;
    const int scale = std::max(1, kQrPixels / modules);
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size; ++x)
            if (code.isDark(x, y))
                painter.fillRect((x + kQrQuietModules) * scale, (y + kQrQuietModules) * scale, scale, scale, Qt::black);
    // The painter has to let go of the image before the image is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace

// Builds the panel in a fixed order: the widgets are made, filled from the stored settings and
// then connected, so that filling them does not trigger a save. The closing showRemote brings the
// labels in line with the server. The panel is returned without a parent, so the caller has to
// place it.
QWidget* OperatorConsole::buildRemote() {
    QFont big = font();
    big.setPixelSize(22);
    remotePanel_ = new QWidget;
    remotePanel_->setObjectName("remotePanel");
    auto* column = new QVBoxLayout(remotePanel_);
    column->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    remoteButton_ = new QPushButton(QStringLiteral("手机遥控"), remotePanel_);
    remoteButton_->setObjectName("remoteButton");
    // A click flips the checked state by itself. showRemote then sets it to what the server really
    // does, so a failed start leaves the button unchecked.
    remoteButton_->setCheckable(true);
    remoteButton_->setFocusPolicy(Qt::NoFocus);
    remoteButton_->setAutoDefault(false);
    remoteButton_->setFont(big);
    remoteButton_->setMinimumSize(220, 48);
    remotePin_ = new QLabel(remotePanel_);
    remotePin_->setObjectName("remotePin");
    remotePin_->setFont(big);
    // Under the PIN, beside the button, so that the panel grows neither taller nor wider.
    remoteWrongPins_ = new QLabel(remotePanel_);
    remoteWrongPins_->setObjectName("remoteWrongPins");
    QFont count = font();
    count.setPixelSize(18);
    remoteWrongPins_->setFont(count);
    auto* pin = new QVBoxLayout;
    pin->setSpacing(0);
    pin->addWidget(remotePin_);
    pin->addWidget(remoteWrongPins_);
    top->addWidget(remoteButton_);
    top->addLayout(pin, 1);
    column->addLayout(top);

    auto* shown = new QHBoxLayout;
    remoteQrCode_ = new QLabel(remotePanel_);
    remoteQrCode_->setObjectName("remoteQrCode");
    remoteAddresses_ = new QLabel(remotePanel_);
    remoteAddresses_->setObjectName("remoteAddresses");
    remoteAddresses_->setFont(big);
    remoteAddresses_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    remoteAddresses_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The place of the QR code and of a long address is kept while the page is off: started,
    // it takes no room the console's columns did not give it.
    remoteQrCode_->setFixedSize(kQrPixels, kQrPixels);
    remoteQrCode_->setAlignment(Qt::AlignCenter);
    QSizePolicy keep = remoteQrCode_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    remoteQrCode_->setSizePolicy(keep);
    // The width is measured in the label's own font, so setFont has to come before this.
    remoteAddresses_->setMinimumWidth(remoteAddresses_->fontMetrics().horizontalAdvance(QStringLiteral("http://192.168.100.100:65535/")));
    shown->addWidget(remoteQrCode_, 0, Qt::AlignTop);
    shown->addWidget(remoteAddresses_, 1);
    column->addLayout(shown);

    const core::RemoteSettings settings = core::LoadRemoteSettings();
    auto* form = new QFormLayout;
    remotePortSetting_ = new QSpinBox(remotePanel_);
    remotePortSetting_->setObjectName("remotePortSetting");
    remotePortSetting_->setRange(1, 65535);
    remotePortSetting_->setValue(settings.port);
    remotePinSetting_ = new QLineEdit(QString::fromStdString(settings.pin), remotePanel_);
    remotePinSetting_->setObjectName("remotePinSetting");
    // This limits the length only; whether the text is a usable PIN is decided in
    // saveRemoteSettings.
    remotePinSetting_->setMaxLength(8);
    remotePinSetting_->setPlaceholderText(QStringLiteral("每次随机六位"));
    remoteStartSetting_ = new QCheckBox(QStringLiteral("随记分牌启动"), remotePanel_);
    remoteStartSetting_->setObjectName("remoteStartSetting");
    remoteStartSetting_->setChecked(settings.start);
    QFont small = font();
    small.setPixelSize(18);
    for (QWidget* field : {static_cast<QWidget*>(remotePortSetting_), static_cast<QWidget*>(remotePinSetting_),
                           static_cast<QWidget*>(remoteStartSetting_)}) {
        field->setFont(small);
        // Only a click puts the focus there: the board's keys stay the console's keys.
        field->setFocusPolicy(Qt::ClickFocus);
    }
    for (QWidget* field : {static_cast<QWidget*>(remotePortSetting_), static_cast<QWidget*>(remotePinSetting_)}) {
        // BoardInput::key looks for this property on the widget and its parents, and leaves the
        // key alone when it finds it. The check box is not marked, so its keys still go through
        // the key table.
        field->setProperty(kTypingField, true);
    }
    auto label = [&](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), remotePanel_);
        l->setFont(small);
        return l;
    };
    form->addRow(label("端口"), remotePortSetting_);
    form->addRow(label("密码（4至8位数字，空则每次随机）"), remotePinSetting_);
    form->addRow(QString(), remoteStartSetting_);
    column->addLayout(form);
    column->addStretch(1);

    // Key presses belong to the board's key table, except in the two fields being typed in.
    // Return ends the typing and gives the keys back to the board's key table.
    connect(remotePortSetting_, &QSpinBox::editingFinished, this, [this] {
        saveRemoteSettings();
        // Clearing the focus can raise editingFinished a second time. The save that follows finds
        // the stored settings equal and writes nothing.
        remotePortSetting_->clearFocus();
    });
    connect(remotePinSetting_, &QLineEdit::editingFinished, this, [this] {
        saveRemoteSettings();
        remotePinSetting_->clearFocus();
    });
    connect(remoteStartSetting_, &QCheckBox::toggled, this, [this] { saveRemoteSettings(); });
    connect(remoteButton_, &QPushButton::clicked, this, [this] {
        widgets::unguarded([&] {
            remote::Server& server = board_->remoteServer();
            // The server's state decides between start and stop, not the button's, which has
            // already flipped when this runs.
            if (server.running()) {
                server.stop();
                showRemote();
                return;
            }
            const core::RemoteSettings settings = core::LoadRemoteSettings();
            if (server.start(settings)) {
                showRemote();
                return;
            }
            // This must come before the message below: with the server not running, showRemote
            // clears the address label and would wipe the text.
            showRemote();
            // Capped at the highest port there is: with 65535 set, the message names 65535 as the
            // last port too.
            const int last = std::min(65535, settings.port + remote::Server::kPortsAfter);
            remoteAddresses_->setText(QStringLiteral("端口 %1 至 %2 都已被占用，请在下面换一个端口").arg(settings.port).arg(last));
        });
    });
    // The server also changes outside this panel: BoardRestart stops it for a hand-over and starts
    // it again when the new instance fails.
    connect(&board_->remoteServer(), &remote::Server::runningChanged, this, [this] { showRemote(); });
    connect(&board_->remoteServer(), &remote::Server::wrongPinsChanged, this, [this] { showWrongPins(); });
    // Wrong PINs leave the last minute as time goes: the count is read again every second.
    auto* wrongPinsTick = new QTimer(remotePanel_);
    wrongPinsTick->setInterval(1000);
    connect(wrongPinsTick, &QTimer::timeout, this, [this] { showWrongPins(); });
    wrongPinsTick->start();
    showRemote();
    return remotePanel_;
}

// A field losing the focus as the console is taken apart would still tell it.
OperatorConsole::~OperatorConsole() {
    // The fields are child widgets, destroyed by the base class after this body has run, when the
    // console's own members are gone. Cutting the connections here keeps the lambdas from running
    // on what is left. A field that is null is skipped.
    for (QObject* field : {static_cast<QObject*>(remotePortSetting_), static_cast<QObject*>(remotePinSetting_),
                           static_cast<QObject*>(remoteStartSetting_)})
        if (field) field->disconnect(this);
}

// Collects the three fields into one settings record and stores it if it differs from the stored
// one. It is called from each field's own signal, so one edit also saves what the other two show.
void OperatorConsole::saveRemoteSettings() {
    core::RemoteSettings settings;
    settings.port = remotePortSetting_->value();
    const std::string pin = remotePinSetting_->text().trimmed().toStdString();
    settings.pin = core::IsRemotePin(pin) ? pin : std::string();
    // A rejected PIN is stored as empty, and the field is emptied to match, which brings its
    // placeholder back. The comparison uses the trimmed text, so spaces around an accepted PIN
    // stay in the field but are not stored. setText does not raise editingFinished, so this does
    // not call itself again.
    if (settings.pin != pin) remotePinSetting_->setText(QString::fromStdString(settings.pin));
    settings.start = remoteStartSetting_->isChecked();
    const core::RemoteSettings stored = core::LoadRemoteSettings();
    if (stored.port == settings.port && stored.pin == settings.pin && stored.start == settings.start) return;
    core::SaveRemoteSettings(settings);
}

void OperatorConsole::showWrongPins() {
    const remote::Server& server = board_->remoteServer();
    if (server.running())
        remoteWrongPins_->setText(QStringLiteral("密码错误次数：%1").arg(server.wrongPinsOfLastMinute()));
    else
        remoteWrongPins_->clear();
}

// Redraws the panel from the server's present state, so it can be called at any time and
// repeatedly. Port, PIN and addresses come from the server and not from the settings, where the
// PIN may be empty.
void OperatorConsole::showRemote() {
    const remote::Server& server = board_->remoteServer();
    // setChecked does not emit clicked, so this cannot start or stop the server.
    remoteButton_->setChecked(server.running());
    showWrongPins();
    if (!server.running()) {
        remotePin_->clear();
        remoteQrCode_->clear();
        remoteQrCode_->hide();
        remoteAddresses_->clear();
        return;
    }
    remotePin_->setText(QStringLiteral("遥控密码：") + QString::fromStdString(server.pin()));
    const std::vector<std::string> addresses = server.addresses();
    QStringList lines;
    for (const std::string& a : addresses) lines << QString::fromStdString(a);
    if (lines.isEmpty()) lines << QStringLiteral("本机没有局域网地址（端口 %1）").arg(server.port());
    remoteAddresses_->setText(lines.join('\n'));
    if (!addresses.empty()) {
        // The label lists each address, but the QR code holds just the first.
        remoteQrCode_->setPixmap(qrPicture(addresses.front()));
        remoteQrCode_->show();
    } else {
        remoteQrCode_->clear();
        remoteQrCode_->hide();
    }
}
