#pragma once

// A UDP endpoint with its own listener thread: bound to the addresses and
// ports of its bindings when activated (any address and a free port when it
// has none), each received datagram (up to the receive buffer's size) is
// handed to the receive handler on the listener thread; sends go out from
// the endpoint's first socket, so that answers come back to it.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TUdpEndpoint {
public:
    struct TBinding {
        QString Address; // dotted IPv4; empty or "0.0.0.0" is any address
        quint16 Port = 0;
    };
    using TReadHandler = std::function<void(const QByteArray& Data, const QString& PeerAddress, quint16 PeerPort)>;

    explicit TUdpEndpoint(int ReceiveBufferSize = 8192);
    ~TUdpEndpoint(); // deactivates: the listener is stopped and joined
    TUdpEndpoint(const TUdpEndpoint&) = delete;
    TUdpEndpoint& operator=(const TUdpEndpoint&) = delete;

    QList<TBinding> Bindings() const;
    void AddBinding(const QString& Address, quint16 Port);
    void ClearBindings();

    bool Active() const;
    // Activating binds every binding and starts the listener; a binding that
    // cannot be made raises an Exception naming it and leaves the endpoint
    // inactive. Not to be called from the receive handler.
    void SetActive(bool Value);
    // The local port of the first socket while active, else 0.
    quint16 LocalPort() const;

    // Set while inactive; runs on the listener thread.
    void SetOnRead(TReadHandler Handler);
    // Sends one datagram to the dotted IPv4 address; raises an Exception
    // when the endpoint is inactive, the address is not one, or the system
    // refuses.
    void Send(const QString& Address, quint16 Port, const QByteArray& Data);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
