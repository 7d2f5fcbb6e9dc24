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

constexpr int kPanelWidth = 684;  // the console's rows
constexpr int kQrPixels = 200;
constexpr int kQrQuietModules = 4;

QPixmap qrPicture(const std::string& text) {
    const remote::QrCode code = remote::EncodeQr(text);
    if (code.size == 0) return {};
    const int modules = code.size + 2 * kQrQuietModules;
    const int scale = std::max(1, kQrPixels / modules);
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size; ++x)
            if (code.isDark(x, y))
                painter.fillRect((x + kQrQuietModules) * scale, (y + kQrQuietModules) * scale, scale, scale, Qt::black);
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace

void OperatorConsole::buildRemotePanel(QVBoxLayout* layout) {
    QFont big = font();
    big.setPixelSize(22);
    auto* panel = new QWidget(this);
    panel->setObjectName("RemotePanel");
    panel->setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 12, 0, 0);

    auto* top = new QHBoxLayout;
    RemoteButton = new QPushButton(QStringLiteral("手机遥控"), panel);
    RemoteButton->setObjectName("RemoteButton");
    RemoteButton->setCheckable(true);
    RemoteButton->setFocusPolicy(Qt::NoFocus);
    RemoteButton->setAutoDefault(false);
    RemoteButton->setFont(big);
    RemoteButton->setMinimumSize(220, 48);
    RemotePin = new QLabel(panel);
    RemotePin->setObjectName("RemotePin");
    RemotePin->setFont(big);
    // Beside the PIN, so that the panel grows no taller.
    RemoteWrongPins = new QLabel(panel);
    RemoteWrongPins->setObjectName("RemoteWrongPins");
    QFont count = font();
    count.setPixelSize(18);
    RemoteWrongPins->setFont(count);
    top->addWidget(RemoteButton);
    top->addWidget(RemotePin, 1);
    top->addWidget(RemoteWrongPins);
    column->addLayout(top);

    auto* shown = new QHBoxLayout;
    RemoteQrCode = new QLabel(panel);
    RemoteQrCode->setObjectName("RemoteQrCode");
    RemoteAddresses = new QLabel(panel);
    RemoteAddresses->setObjectName("RemoteAddresses");
    RemoteAddresses->setFont(big);
    RemoteAddresses->setTextInteractionFlags(Qt::TextSelectableByMouse);
    RemoteAddresses->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    shown->addWidget(RemoteQrCode);
    shown->addWidget(RemoteAddresses, 1);
    column->addLayout(shown);

    const core::RemoteSettings settings = core::LoadRemoteSettings();
    auto* form = new QFormLayout;
    RemotePortSetting = new QSpinBox(panel);
    RemotePortSetting->setObjectName("RemotePortSetting");
    RemotePortSetting->setRange(1, 65535);
    RemotePortSetting->setValue(settings.port);
    RemotePinSetting = new QLineEdit(QString::fromStdString(settings.pin), panel);
    RemotePinSetting->setObjectName("RemotePinSetting");
    RemotePinSetting->setMaxLength(8);
    RemotePinSetting->setPlaceholderText(QStringLiteral("每次随机六位"));
    RemoteStartSetting = new QCheckBox(QStringLiteral("随记分牌启动"), panel);
    RemoteStartSetting->setObjectName("RemoteStartSetting");
    RemoteStartSetting->setChecked(settings.start);
    QFont small = font();
    small.setPixelSize(18);
    for (QWidget* field : {static_cast<QWidget*>(RemotePortSetting), static_cast<QWidget*>(RemotePinSetting),
                           static_cast<QWidget*>(RemoteStartSetting)}) {
        field->setFont(small);
        // Only a click puts the focus there: the board's keys stay the console's keys.
        field->setFocusPolicy(Qt::ClickFocus);
    }
    for (QWidget* field : {static_cast<QWidget*>(RemotePortSetting), static_cast<QWidget*>(RemotePinSetting)}) {
        field->setProperty(kTypingField, true);
    }
    auto label = [&](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), panel);
        l->setFont(small);
        return l;
    };
    form->addRow(label("端口"), RemotePortSetting);
    form->addRow(label("密码（4至8位数字，空则每次随机）"), RemotePinSetting);
    form->addRow(QString(), RemoteStartSetting);
    column->addLayout(form);
    layout->addWidget(panel, 0, Qt::AlignHCenter | Qt::AlignTop);

    // Key presses belong to the board's key table, except in the two fields being typed in.
    // Return ends the typing and gives the keys back to the board's key table.
    connect(RemotePortSetting, &QSpinBox::editingFinished, this, [this] {
        saveRemoteSettings();
        RemotePortSetting->clearFocus();
    });
    connect(RemotePinSetting, &QLineEdit::editingFinished, this, [this] {
        saveRemoteSettings();
        RemotePinSetting->clearFocus();
    });
    connect(RemoteStartSetting, &QCheckBox::toggled, this, [this] { saveRemoteSettings(); });
    connect(RemoteButton, &QPushButton::clicked, this, [this] {
        widgets::unguarded([&] {
            remote::Server& server = board_->remoteServer();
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
            showRemote();
            const int last = std::min(65535, settings.port + remote::Server::kPortsAfter);
            RemoteAddresses->setText(QStringLiteral("端口 %1 至 %2 都已被占用，请在下面换一个端口").arg(settings.port).arg(last));
        });
    });
    connect(&board_->remoteServer(), &remote::Server::runningChanged, this, [this] { showRemote(); });
    connect(&board_->remoteServer(), &remote::Server::wrongPinsChanged, this, [this] { showWrongPins(); });
    // Wrong PINs leave the last minute as time goes: the count is read again every second.
    auto* wrongPinsTick = new QTimer(panel);
    wrongPinsTick->setInterval(1000);
    connect(wrongPinsTick, &QTimer::timeout, this, [this] { showWrongPins(); });
    wrongPinsTick->start();
    showRemote();
}

// A field losing the focus as the console is taken apart would still tell it.
OperatorConsole::~OperatorConsole() {
    for (QObject* field : {static_cast<QObject*>(RemotePortSetting), static_cast<QObject*>(RemotePinSetting),
                           static_cast<QObject*>(RemoteStartSetting)})
        if (field) field->disconnect(this);
}

void OperatorConsole::saveRemoteSettings() {
    core::RemoteSettings settings;
    settings.port = RemotePortSetting->value();
    const std::string pin = RemotePinSetting->text().trimmed().toStdString();
    settings.pin = core::IsRemotePin(pin) ? pin : std::string();
    if (settings.pin != pin) RemotePinSetting->setText(QString::fromStdString(settings.pin));
    settings.start = RemoteStartSetting->isChecked();
    const core::RemoteSettings stored = core::LoadRemoteSettings();
    if (stored.port == settings.port && stored.pin == settings.pin && stored.start == settings.start) return;
    core::SaveRemoteSettings(settings);
}

void OperatorConsole::showWrongPins() {
    const remote::Server& server = board_->remoteServer();
    if (server.running())
        RemoteWrongPins->setText(QStringLiteral("密码错误次数：%1").arg(server.wrongPinsOfLastMinute()));
    else
        RemoteWrongPins->clear();
}

void OperatorConsole::showRemote() {
    const remote::Server& server = board_->remoteServer();
    RemoteButton->setChecked(server.running());
    showWrongPins();
    if (!server.running()) {
        RemotePin->clear();
        RemoteQrCode->clear();
        RemoteQrCode->hide();
        RemoteAddresses->clear();
        return;
    }
    RemotePin->setText(QStringLiteral("遥控密码：") + QString::fromStdString(server.pin()));
    const std::vector<std::string> addresses = server.addresses();
    QStringList lines;
    for (const std::string& a : addresses) lines << QString::fromStdString(a);
    if (lines.isEmpty()) lines << QStringLiteral("本机没有局域网地址（端口 %1）").arg(server.port());
    RemoteAddresses->setText(lines.join('\n'));
    if (!addresses.empty()) {
        RemoteQrCode->setPixmap(qrPicture(addresses.front()));
        RemoteQrCode->show();
    } else {
        RemoteQrCode->clear();
        RemoteQrCode->hide();
    }
}
