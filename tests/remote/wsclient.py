"""A small WebSocket client for the phone page's live channel (text frames only)."""
import base64
import hashlib
import hmac
import json
import os
import socket
import struct


class Closed(Exception):
    pass


class Client:
    def __init__(self, host, port, origin=None, timeout=10.0, path="/live", source=None):
        """Opens the channel and reads its first message, the challenge (self.challenge).
        source: the local address to connect from (127.0.0.2 and up serve as other machines)."""
        self.sock = socket.create_connection((host, port), timeout=timeout,
                                             source_address=(source, 0) if source else None)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        key = base64.b64encode(os.urandom(16)).decode()
        origin = origin if origin is not None else f"http://{host}:{port}"
        lines = [f"GET {path} HTTP/1.1", f"Host: {host}:{port}", "Upgrade: websocket", "Connection: Upgrade",
                 f"Sec-WebSocket-Key: {key}", "Sec-WebSocket-Version: 13"]
        if origin:
            lines.append(f"Origin: {origin}")
        self.sock.sendall(("\r\n".join(lines) + "\r\n\r\n").encode())
        self.buffer = b""
        while b"\r\n\r\n" not in self.buffer:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise Closed("closed during the handshake")
            self.buffer += chunk
        head, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        self.status = int(head.split(b" ")[1])
        if self.status != 101:
            raise Closed(f"handshake answered {self.status}")
        first = self.receive()
        if first.get("type") != "challenge":
            raise Closed(f"the channel began with {first}")
        self.challenge = first["nonce"]

    def proof(self, pin):
        """The login's proof of the PIN for this channel's challenge."""
        return hmac.new(pin.encode(), self.challenge.encode(), hashlib.sha256).hexdigest()

    def login(self, page, pin):
        self.send({"cmd": "login", "page": page, "proof": self.proof(pin)})

    def send_bytes(self, payload, opcode=1):
        header = bytes([0x80 | opcode])
        n = len(payload)
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def send(self, message):
        self.send_bytes(json.dumps(message).encode())

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise Closed("closed")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def receive(self):
        """The next text message as an object; raises Closed when the server closes."""
        while True:
            b0, b1 = self._read(2)
            opcode, n = b0 & 0x0F, b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(n)
            if opcode == 8:
                raise Closed("close frame")
            if opcode == 9:
                self.send_bytes(payload, opcode=10)
                continue
            if opcode == 1:
                return json.loads(payload)

    def receive_until(self, accept):
        while True:
            message = self.receive()
            if accept(message):
                return message

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass
