/*
 * Watches the X11 events that reach the application for a close request to a window other than the
 * active modal one, and closes the modal window instead. ForwardBlockedCloses() looks up the two
 * atoms that mark such a request and installs the filter that compares events with them. It needs
 * the application object to exist. Without Linux and the xcb header it does nothing.
 */
#include "widgets/windowclose.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX) && __has_include(<xcb/xcb.h>)
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <xcb/xcb.h>

namespace widgets {
namespace {

// libxcb is loaded by Qt's platform plugin; the two calls are looked up in it, so that the
// program links no X library of its own.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    using Intern = xcb_intern_atom_cookie_t (*)(xcb_connection_t*, uint8_t, uint16_t, const char*);
    using Reply = xcb_intern_atom_reply_t* (*)(xcb_connection_t*, xcb_intern_atom_cookie_t, xcb_generic_error_t**);
    const auto intern = reinterpret_cast<Intern>(dlsym(RTLD_DEFAULT, "xcb_intern_atom"));
    const auto reply = reinterpret_cast<Reply>(dlsym(RTLD_DEFAULT, "xcb_intern_atom_reply"));
    if (!intern || !reply) return XCB_ATOM_NONE;
    // Waits for the server's answer. The 0 asks for the atom to be created if it does not exist
    // yet; the reply is the caller's to free.
    xcb_intern_atom_reply_t* answer = reply(connection, intern(connection, 0, uint16_t(strlen(name)), name), nullptr);
    if (!answer) return XCB_ATOM_NONE;
    const xcb_atom_t atom = answer->atom;
    std::free(answer);
    return atom;
}

class BlockedCloseFilter : public QAbstractNativeEventFilter {
public:
    BlockedCloseFilter(xcb_atom_t protocols, xcb_atom_t deleteWindow) : protocols_(protocols), deleteWindow_(deleteWindow) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client, as these requests are: 161 & 0x7f
        // gives 33, XCB_CLIENT_MESSAGE.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->format != 32 || client->type != protocols_ || client->data.data32[0] != deleteWindow_) return false;
        QWidget* modal = QApplication::activeModalWidget();
        // A request to the modal window itself takes Qt's normal path.
        if (!modal || !modal->windowHandle() || modal->windowHandle()->winId() == client->window) return false;
        // A question stays until it is answered: Qt raises it, as before.
        if (const auto* box = qobject_cast<QMessageBox*>(modal); box && box->buttons().size() > 1) return false;
        // Queued, so that the close, and whatever its handlers do, runs from the event loop after
        // this filter has returned. Returning true keeps the request from Qt.
        QMetaObject::invokeMethod(modal, &QWidget::close, Qt::QueuedConnection);
        return true;
    }

private:
    xcb_atom_t protocols_, deleteWindow_;
};

}  // namespace

void ForwardBlockedCloses() {
    static bool installed = false;
    if (installed) return;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    const xcb_atom_t protocols = InternAtom(x11->connection(), "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE) return;
    // Set only once both atoms are known, so a call that gave up earlier can be repeated.
    installed = true;
    // Qt does not take ownership; the filter stays for the rest of the program's life.
    qApp->installNativeEventFilter(new BlockedCloseFilter(protocols, deleteWindow));
}

}  // namespace widgets

#else

namespace widgets {
void ForwardBlockedCloses() {}
}  // namespace widgets

#endif
