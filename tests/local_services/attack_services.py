#!/usr/bin/env python3
"""Attacks a fresh velkor-services on loopback, as a stranger's client would, and checks that each attack is refused.

    attack_services.py SERVICES_BINARY

It starts the services on free loopback ports with a data folder of its own, sends a bounded number of requests and
connections, and stops them again. The realtime and chat servers' own attacks are played by their test programs.
"""

import base64
import json
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request
import uuid

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

COIN = "238e01f4-93ac-4250-9f95-9012047fad7b"
FAILURES = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        FAILURES.append(what)


class Services:
    def __init__(self, binary, folder):
        self.process = subprocess.Popen([binary, "--data", folder, "--port", "0"], stdout=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            line = self.process.stdout.readline()
            found = re.search(r"Listening on (http://[\d.]+:(\d+))", line)
            if found:
                self.url, self.port = found.group(1), int(found.group(2))
                break
        else:
            raise RuntimeError("the services did not start")
        self.folder = folder
        self.settings = self.post("/api/GetClientSettings", {})[1]

    def post(self, path, body, token="", raw=None):
        data = raw if raw is not None else json.dumps(body).encode()
        request = urllib.request.Request(self.url + path, data=data, method="POST")
        request.add_header("Content-Type", "application/json")
        if token:
            request.add_header("Authorization", "Bearer " + token)
        try:
            with urllib.request.urlopen(request, timeout=30) as answer:
                return answer.status, json.loads(answer.read() or b"{}")
        except urllib.error.HTTPError as error:
            text = error.read()
            return error.code, json.loads(text) if text.startswith(b"{") else {}

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


class Player:
    def __init__(self, services, device=None):
        self.services = services
        self.device = device or uuid.uuid4().hex
        self.sign_in()
        if self.login.get("NewlyCreated"):
            self.call("Grant Default Inventories", {}, wrapped=False)
            self.sign_in()

    def sign_in(self):
        status, self.login = self.services.post(
            "/api/SignIn", {"Identity": {"Kind": "CustomId", "Value": self.device}, "CreateAccount": True})
        self.ticket = self.login["SessionTicket"]

    def api(self, operation, body):
        return self.services.post("/api/" + operation, body, self.ticket)

    def call(self, function, argument, wrapped=True):
        if wrapped:
            key = base64.b64decode(self.services.settings["SecurityKey"])
            iv = os.urandom(16)
            padder = padding.PKCS7(128).padder()
            plain = padder.update(json.dumps(argument).encode()) + padder.finalize()
            encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
            argument = {"argKey": base64.b64encode(iv).decode(),
                        "argData": base64.b64encode(encryptor.update(plain) + encryptor.finalize()).decode()}
        status, answer = self.api("ExecuteFunction", {"FunctionName": function, "Parameter": argument})
        return answer.get("FunctionResult") or {}

    def coins(self):
        items = self.api("GetInventory", {"ItemId": COIN})[1].get("Items", [])
        return sum(item.get("Amount", 0) for item in items)


def minting(services):
    player = Player(services)
    before = player.coins()
    started = time.monotonic()
    for value in (1e6, 1e9, 2.0 ** 31):
        state = {"missionName": "XpRewardMission", "isComplete": True,
                 "customProperty": {"uniqueId": uuid.uuid4().hex},
                 "actions": [{"value": value, "actionName": "DriftExpRewardMissionAction"},
                             {"value": value, "actionName": "SpendTimeXpRewardMissionAction"}]}
        player.call("Claim Mission V2", {"userDataKey": "XpRewaredMissions", "missionStat": state})
    # At the highest rate, 75 drift points a second pay 50 coins; the account is a few seconds old.
    seconds = time.monotonic() - started + 60
    gained = player.coins() - before
    check(gained <= seconds * 50, f"claims of a billion drift points pay what {seconds:.0f} s of play could: {gained}")
    xp = [s for s in player.api("GetStatistics", {"Names": ["XP"]})[1].get("Statistics", []) if s["Name"] == "XP"]
    check(not xp or xp[0]["Value"] < 100000, "the spend-time action does not fill the experience")


def slow_connections(services):
    def latency():
        times = []
        for _ in range(7):
            start = time.monotonic()
            services.post("/api/GetClientSettings", {})
            times.append(time.monotonic() - start)
        return sorted(times)[3]

    alone = latency()
    sockets, done = [], threading.Event()
    for number in range(200):
        connection = socket.create_connection(("127.0.0.1", services.port))
        if number % 3 == 1:
            connection.sendall(b"POST /api/SignIn HTTP/1.1\r\nHost: x\r\n")
        elif number % 3 == 2:
            connection.sendall(b"POST /api/SignIn HTTP/1.1\r\nHost: x\r\nContent-Length: 9000\r\n\r\n{")
        sockets.append(connection)

    def dribble():
        while not done.is_set():
            for number, connection in enumerate(sockets):
                if number % 3:
                    try:
                        connection.send(b"X" if number % 3 == 1 else b" ")
                    except OSError:
                        pass
            time.sleep(0.2)

    dribbler = threading.Thread(target=dribble)
    dribbler.start()
    time.sleep(0.5)
    besieged = latency()
    done.set()
    dribbler.join()
    for connection in sockets:
        connection.close()
    check(besieged < alone + 0.1,
          f"a call beside 200 slow connections takes {besieged * 1000:.1f} ms, alone {alone * 1000:.1f} ms")


def pushed_out(services):
    """One address that opens ever more bare connections drops only its own, not another's request on its way."""
    body = b"{}" + b" " * 1998
    honest = socket.create_connection(("127.0.0.1", services.port), timeout=10)
    honest.sendall(b"POST /api/GetClientSettings HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                   b"Content-Length: %d\r\n\r\n" % len(body))
    held, done = [], threading.Event()

    def flood():
        while not done.is_set() and len(held) < 2500:
            held.append(socket.create_connection(("127.0.0.1", services.port), source_address=("127.0.0.2", 0)))

    flooding = threading.Thread(target=flood)
    flooding.start()
    try:
        # A slow link: the body comes in twenty pieces over two seconds, as the flood goes on.
        for piece in range(20):
            honest.sendall(body[piece * 100:(piece + 1) * 100])
            time.sleep(0.1)
        answer = honest.recv(20)
    except OSError as error:
        answer = repr(error).encode()
    done.set()
    flooding.join()
    for connection in held + [honest]:
        connection.close()
    check(answer.startswith(b"HTTP/1.1 200"),
          f"a slow call is answered beside {len(held)} bare connections from one address: {answer[:20]!r}")


def uploads(services):
    player = Player(services)
    token = services.settings["UploadToken"]
    zeros = base64.b64encode(b"\x89PNG\r\n\x1a\n" + bytes(8 << 20)).decode()
    body = {"fileId": "me", "extension": "png", "path": "Avatars", "fileData": zeros}
    check(services.post("/upload-file", body, token)[0] == 401, "an upload without a session ticket is refused")
    body["sessionTicket"] = player.ticket
    check(services.post("/upload-file", body, token)[0] == 400, "eight megabytes of zeros are no PNG")


def mailbox_account(services, email):
    """The account service's calls for one address, and the last code mailed to it."""
    def account(endpoint, body):
        return services.post("/account/" + endpoint, dict(body, email=email), services.settings["AccountApiToken"])[1]

    def mailed():
        return open(os.path.join(services.folder, "services", "mailbox", email + ".txt")).read().split()[4]

    return account, mailed


def reset(services):
    account, mailed = mailbox_account(services, "sara@example.com")
    account("send-code", {})
    token = account("register", {"password": "Dunes2030", "verification_code": mailed(),
                                 "first_name": "S", "last_name": "A"})["data"]["token"]
    identity = {"Kind": "OpenId", "Value": token, "Connection": "NorvUsers"}
    ticket = services.post("/api/SignIn", {"Identity": identity})[1]["SessionTicket"]
    time.sleep(0.05)
    account("forgot-password", {})
    account("reset-password", {"new_password": "Oasis2031", "verification_code": mailed()})
    check(services.post("/api/SignIn", {"Identity": identity})[0] != 200, "a reset voids the old account token")
    check(services.post("/api/GetInventory", {}, ticket)[0] == 401, "a reset voids the old session ticket")


def guessing(services):
    account, mailed = mailbox_account(services, "guessed@example.com")
    account("send-code", {})
    check(account("register", {"password": "7391", "verification_code": mailed()}).get("code") == 1010,
          "a password of four digits is refused")
    account("register", {"password": "Dunes2030", "verification_code": mailed()})
    codes = [account("login", {"password": f"Dunes{guess:04}"}).get("code") for guess in range(20)]
    check(codes.count(1003) == 5 and account("login", {"password": "Dunes2030"}).get("code") == 1009,
          f"after five wrong passwords the account waits, the right one too: {codes.count(1003)} were tried")


def rental(services):
    player = Player(services)
    player.call("Complete Car Rental Ad Stage", {"stage": 0})
    today = time.strftime("%Y-%m-%dT00:00:00Z", time.gmtime())
    tomorrow = time.strftime("%Y-%m-%dT00:00:00Z", time.gmtime(time.time() + 86400))
    before = player.coins()
    player.call("Grant Car Rent Rewards", {"localDate": today})
    player.call("Grant Car Rent Rewards", {"localDate": tomorrow})
    check(player.coins() - before == 500, "a rental stage pays once however many local dates are sent")
    written = player.call("Update User Read Only Data",
                          {"key": "PlayerCarRentalProgress", "value": json.dumps({"currentStage": 1})})
    check(written.get("errorCode") == 7, "the game may not write its rental stage")


def names(services):
    Player(services).api("UpdateDisplayName", {"DisplayName": "Alice_chat"})
    player = Player(services)
    for name in ("Alice\u200b_chat", " Alice_chat", "Alice_chat ", "\u202eAlice_chat", "\u0410lice_chat"):
        status, answer = player.api("UpdateDisplayName", {"DisplayName": name})
        check(status != 200, f"the look-alike name {name!r} is refused: {answer.get('CodeName')}")
    status, answer = Player(services).api("UpdateDisplayName", {"DisplayName": "Big F u c k"})
    check(status == 200 and answer.get("DisplayName") == "Big * * * *",
          f"a first name has its bad words masked, as a rename does: {answer}")


def quiet_failures(services):
    player = Player(services)
    status, answer = player.api("UpdateDisplayName", {"DisplayName": 12345})
    check(answer.get("CodeName") == "InvalidParams", "a number is no display name")
    status, answer = player.api("PurchaseItem", {"ItemId": "nitro-pack", "Amount": "1"})
    check(answer.get("CodeName") == "InvalidParams", "\"1\" is no amount")

    chat = json.loads(player.login.get("TitleData", {}).get("NorvChatServerConfig", "{}") or "{}")
    port = next(iter(chat.values()), {}).get("port")
    if not port:
        status, login = services.post("/api/SignIn", {"Identity": {"Kind": "CustomId", "Value": player.device},
                                                      "TitleDataKeys": ["NorvChatServerConfig"]})
        port = next(iter(json.loads(login["TitleData"]["NorvChatServerConfig"]).values()))["port"]
    silent = [socket.create_connection(("127.0.0.1", port)) for _ in range(12)]
    tool = socket.create_connection(("127.0.0.1", port), timeout=5)
    tool.sendall(b"GET / HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 b"Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
    try:
        answer = tool.recv(200)
    except socket.timeout:
        answer = b""
    check(answer.startswith(b"HTTP/1.1 101"), "twelve silent connections do not keep the monitoring tool out")
    # Before the tool gives its secret, another address opens many silent connections of its own.
    crowd = [socket.create_connection(("127.0.0.1", port), source_address=("127.0.0.2", 0)) for _ in range(40)]
    time.sleep(1)
    tool.settimeout(0.5)
    try:
        closed = tool.recv(1) == b""
    except socket.timeout:
        closed = False
    check(not closed, "another address's silent connections do not push out a tool that has yet to give its secret")
    for connection in silent + crowd + [tool]:
        connection.close()


def server_operations(services):
    """What the chat server tells the back-end, and what it reads of bans, is for the servers' secret alone."""
    player = Player(services)
    other = Player(services)
    status, answer = player.api("SetPartyMembers", {"PartyId": "p", "PlayerIds": [player.login["PlayerId"]]})
    check(status != 200 and answer.get("CodeName") == "NotAuthorized", "a player cannot name the members of a party")
    status, answer = player.api("GetModuleBans", {"PlayerIds": [other.login["PlayerId"]]})
    check(status != 200 and answer.get("CodeName") == "NotAuthorized", "a player cannot read another's bans")


def main():
    with tempfile.TemporaryDirectory(prefix="velkor-attack-") as folder:
        services = Services(sys.argv[1], folder)
        try:
            for attack in (minting, slow_connections, pushed_out, uploads, reset, guessing, rental, names, quiet_failures,
                           server_operations):
                try:
                    attack(services)
                except Exception as error:  # an attack that breaks the script is a failure too
                    check(False, f"{attack.__name__} ran through: {error!r}")
        finally:
            services.stop()
    print(f"{len(FAILURES)} failed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
