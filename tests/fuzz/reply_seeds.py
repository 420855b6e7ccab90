#!/usr/bin/env python3
# Writes seeds.inc: the service peer's real replies to the typed clients' requests, each with the reader of its
# record, for the reply fuzzer to start from. Run it from the repository with the peer built:
#   python3 tests/fuzz/reply_seeds.py build/release/service_peer > tests/fuzz/seeds.inc
import json, os, subprocess, sys, tempfile, time, urllib.request, urllib.error

peer_program = sys.argv[1]
state = tempfile.mkdtemp(prefix="reply-seeds-")
peer = subprocess.Popen([peer_program, "--state", state], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    for _ in range(100):
        if os.path.exists(os.path.join(state, "peer.json")):
            break
        time.sleep(0.1)
    base = "http://127.0.0.1:%d" % json.load(open(os.path.join(state, "peer.json")))["httpPort"]
    token = None
    seeds = []

    def call(method, path, body=None, reader=None, error_reader="ErrorResponse"):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(base + path, data=data, method=method)
        request.add_header("Content-Type", "application/json")
        if token:
            request.add_header("Authorization", "Bearer " + token)
        request.add_header("x-unique-id", "seed-device")
        try:
            with urllib.request.urlopen(request) as reply:
                text = reply.read().decode()
                if reader and text:
                    seeds.append((reader, text))
                return text
        except urllib.error.HTTPError as error:
            text = error.read().decode()
            if text:
                seeds.append((error_reader, text))
            return None

    login = call("POST", "/UserAuth/Login", {"loginType": "Guest", "credential": json.dumps({"UniqueId": "seed-device"})},
                 "LoginReply")
    token = json.loads(login)["session"]["token"]
    call("POST", "/UserProfile/GetUserProfile", {"grantTypes": ["Guest"]}, "ProfileReply")
    call("POST", "/UserAuth/Login", {"loginType": "Email", "account": "nobody@duskmere.test", "password": "x"})
    call("POST", "/UserAuth/SendVerificationCode", {"type": 2, "account": "13912345678"})
    code = json.loads(call("GET", "/_peer/users/code?account=13912345678"))["code"]
    call("POST", "/UserAuth/RegisterByPhone", {"phone": "13912345678", "password": "Sword1234", "verification_code": code},
         "LoginReply")
    call("POST", "/UserAuth/Login", {"loginType": "Phone", "account": "13912345678", "password": "wrong"})
    call("POST", "/UserProfile/UpdatePasswordAuthInfo", {"updateInput": {"phone": "13900000001"},
                                                         "doubleCheck": {"password": "x", "verificationCode": "1"}})
    call("GET", "/Time/UtcNow", None, "UtcNowResponse")
    call("GET", "/Announcement/Announcements", None, "Announcements")
    call("POST", "/Questionnaire/GetByUrl", {"url": "https://q.duskmere.example/1"}, "QuestionnaireInfo")
    call("POST", "/Questionnaire/AnswerStatus", {"url": "https://q.duskmere.example/1"}, "AnswerStatusReply")
    call("POST", "/v1/GiftCode/Exchange", {"giftCode": "NOPE"}, "ExchangeReply")
    game = "tamsett.ErrorResponse"
    call("POST", "/GameSave/TryAutoBindDevice", {}, "BindDeviceOutput", game)
    call("POST", "/GameSave/FetchPlayerStatusV2", {}, "PlayerSaveStatusResult", game)
    call("POST", "/GameSave/GameEnd", {"levelId": 3, "exp": 40, "totalSeconds": 300.5, "kills": 12}, "GameEndResult", game)
    call("POST", "/GameSave/RequireAd", {"scene": 2}, "AdResult", game)
    call("POST", "/GameSave/CheckUnclaimedPlatformGeneralNotifies", {}, "PlatformGeneralNotifyCheckResults", game)
    call("POST", "/PlatformNotify/GetStagedItems", {}, "GetStagedItemsReply", game)
    call("POST", "/KVSave/SetString", {"key": "seed", "value": "hello"}, None, game)
    call("POST", "/KVSave/GetString", {"key": "seed"}, "StringSaveValue", game)
    call("POST", "/KVSave/GetString", {"key": "missing"}, "StringSaveValue", game)
    call("POST", "/KVSave/HasKey", {"key": "seed"}, "BooleanSaveValue", game)
    call("POST", "/UserProfile/BindingWithGooglePlay", {"token": "t", "uid": "play-1"}, "GooglePlayProfile")
    call("POST", "/UserProfile/BindingWithAppleId", {"identityToken": "apple-1"}, "AppleProfile")
    call("POST", "/UserProfile/InspectWithGooglePlay", {"uid": "play-1"}, "InspectResult")
    call("POST", "/UserProfile/InspectWithAppleId", {}, "InspectResult")
    call("POST", "/UserProfile/Logout", {}, "LogoutReply")
    call("POST", "/UserProfile/GetUserProfile", {}, "ProfileReply")
    # The accounts' own: a cached session as the state writes it, and a gateway refusal.
    seeds.append(("SdkStateCache", json.dumps({"User": {"Id": 1, "PlayerId": 1}, "Session": {"Token": "t", "LoginBy": "Guest"}})))
    seeds.append(("GatewayException", json.dumps({"ok": False, "errorCode": 10004, "message": "banned"})))
    for reader, text in seeds:
        print('{"%s", R"seed(%s)seed"},' % (reader, text))
finally:
    peer.terminate()
    peer.wait()
