#!/usr/bin/env python3
"""Writes the dialogue prefabs: content/prefabs/dialogue.json (the venue dialogue
box, the chat and mentor panels with their chat logs, the committee call, the
conversation manager and its listeners) and the two chat-log entries. The
buttons that start the mentor's advice, tips and call are the HUD's, under the
panels (content/prefabs/hud.json, wired in the festival scene). Run from the repository top:

    python3 tools/dialogue/make-prefabs.py [--out FOLDER]

Sizes are canvas units at the 1920x1080 reference; a phone held sideways shows
about 1920x890 of it, so buttons are at least 100 units tall (44 CSS pixels).
"""
import argparse
import json
import os

parser = argparse.ArgumentParser()
parser.add_argument("--out", help="write under this folder instead of the repository")
OUT = parser.parse_args().out or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

def write(path, text):
    target = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w") as f:
        f.write(text)

def rect(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}
FULL = lambda: rect([0,0],[1,1],[0.5,0.5],[0,0],[0,0])

def obj(name, comps, children=None, active=None):
    o = {"name": name, "components": comps}
    if children: o["children"] = children
    if active is not None: o["active"] = active
    return o

def text(t, size, color="#FFF6E0", align="UpperLeft", **kw):
    d = {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    d.update(kw); return d

def label(t, size, align="MiddleCenter", color="#FFF6E0"):
    return obj("Label", [FULL(), text(t, size, color, align)])

def button(name, r, color="#7A1E1A", t="Choice", size=36):
    return obj(name, [r, {"type": "Image", "sprite": "@ui-button-tint", "imageType": "Sliced", "color": color}, {"type": "Button", "onClick": []}],
               [obj("Label", [rect([0,0],[1,1],[0.5,0.5],[0,0],[-40,0]), text(t, size, align="MiddleCenter")])],
               active=False)

def grid_choices(width, height, gap, bottom, left=0, anchor_x=0.5):
    # Two columns, two rows, lowest row first: choice 0 top left.
    out = []
    for i in range(4):
        row, col = divmod(i, 2)
        x = (col - 0.5) * (width + gap)
        y = bottom + (1 - row) * (height + gap)
        out.append(button(f"Choice{i}", rect([anchor_x,0],[anchor_x,0],[0.5,0],[x + left,y],[width,height])))
    return out

PORTRAIT = {"Laura": "player", "Mentor": "mentor", "Shreya": "mentor", "Mrs. Sarkar": "mrsSarkar", "Ayush": "ayush",
            "Mr. De": "mrDe", "Mrs. Roy": "mrsRoy", "Panditji": "panditJi"}
def head(name, color, x, size=150, anchor=(0.5,1), y=-40, base=""):
    shown = "Laura" if name == "Laura" else ("Shreya" if name == "Mentor" else name)
    return obj(name, [rect(list(anchor),list(anchor),[0.5,1],[x,y],[size + 40,size+124]),
                      {"type": "NPCHolderVC", "talkingMarker": base + "/" + name + "/Talking"}],
               [obj("Face", [rect([0,1],[1,1],[0.5,1],[0,0],[-40,size]), {"type": "Image", "sprite": "@portrait-" + PORTRAIT[name], "preserveAspect": True}]),
                obj("Name", [rect([0,1],[1,1],[0.5,1],[0,-size + 4],[0,64]), text(shown, 36, align="MiddleCenter")]),
                obj("Talking", [rect([0,0],[1,0],[0.5,0],[0,0],[-20,62]), {"type": "Image", "color": "#F6D77A"}],
                    [label("speaking", 36, color="#3A1F1A")], active=False)])

def chat_panel(kind):
    # Right-hand panel: a header, the chat log, the choices.
    children = []
    if kind == "chat":
        children.append(obj("Header", [rect([0,1],[1,1],[0.5,1],[0,0],[0,170]), {"type": "Image", "sprite": "@ui-panel-tint", "imageType": "Sliced", "color": "#3A1F1A"}], [
            obj("Portrait", [rect([0,0.5],[0,0.5],[0,0.5],[25,0],[130,130]), {"type": "Image", "sprite": "@portrait-mentor", "preserveAspect": True}]),
            obj("SpeakerName", [rect([0,0],[1,1],[0,0.5],[180,20],[-400,-40]), text("", 44, align="MiddleLeft")]),
            obj("Budget", [rect([1,0],[1,1],[1,0.5],[-25,0],[360,-40]), text("", 38, "#F6D77A", "MiddleRight")]),
        ]))
    else:
        children.append(obj("Heads", [rect([0,1],[1,1],[0.5,1],[0,0],[0,290]), {"type": "Image", "sprite": "@ui-panel-tint", "imageType": "Sliced", "color": "#3A1F1A"}], [
            head("Laura", "#D9825B", -160, anchor=(0.5,1), y=-10, base="Mentor/Heads"), head("Mentor", "#6A8FC9", 160, anchor=(0.5,1), y=-10, base="Mentor/Heads"),
            button("Close", rect([1,1],[1,1],[1,1],[-20,-20],[200,130]), t="Close", size=36) | {"active": True}]))
    top = 170 if kind == "chat" else 290
    children.append(obj("Scroll", [rect([0,0],[1,1],[0.5,0.5],[0,(300 - top) / 2],[-40,-(top + 300 + 20)]),
                                   {"type": "Image", "color": "#FFF6E022"}, {"type": "RectMask"},
                                   {"type": "ScrollRect", "content": ("Chat" if kind == "chat" else "Mentor") + "/Scroll/MessageList:RectTransform"}], [
        obj("MessageList", [rect([0,1],[1,1],[0.5,1],[0,0],[0,0]),
                            {"type": "VerticalLayoutGroup", "paddingLeft": 10, "paddingRight": 10, "paddingTop": 10,
                             "paddingBottom": 10, "spacing": 12, "childControlHeight": True, "childControlWidth": True,
                             "childForceExpandHeight": False},
                            {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"},
                            {"type": "MessageList", "uEntryPrefab": "@chat-entry-player", "ownEntryPrefab": "@chat-entry-other"}])]))
    # Where the second choice goes: covered whenever a choice set is on offer.
    children.append(obj("Hint", [rect([0.5,0],[0.5,0],[0.5,0],[233,166],[450,130]), text("Tap to continue", 36, "#F6D77A", "MiddleCenter")]))
    children += grid_choices(450, 130, 16, 20)
    comps = [rect([1,0],[1,1],[1,0.5],[-20,-50],[960,-140]), {"type": "Image", "sprite": "@ui-panel-tint", "imageType": "Sliced", "color": "#2B1712"},
             {"type": "PanelGroup", "alpha": 0, "blocksRaycasts": False}]
    return comps, children

def venue():
    box = obj("DialogBox", [rect([0,0],[1,0],[0.5,0],[0,20],[-40,320]), {"type": "Image", "sprite": "@ui-panel-tint", "imageType": "Sliced", "color": "#2B1712"},
                            {"type": "PanelGroup", "alpha": 0, "blocksRaycasts": False}], [
        obj("PlayerImage", [rect([0,0.5],[0,0.5],[0,0.5],[30,0],[260,260]), {"type": "Image", "sprite": "@portrait-player", "preserveAspect": True}],
            [obj("Name", [rect([0,0],[1,0],[0.5,0],[0,0],[0,50]), text("Laura", 36, align="MiddleCenter")])]),
        obj("NpcImage", [rect([0,0.5],[0,0.5],[0,0.5],[30,0],[260,260]), {"type": "Image", "sprite": "@portrait-ayush", "preserveAspect": True}], active=False),
        obj("DialogText", [rect([0,0],[1,1],[0,0.5],[320,10],[-360,-60]), text("", 44, align="MiddleLeft")]),
        obj("Hint", [rect([1,0],[1,0],[1,0],[-30,8],[500,60]), text("Tap to continue", 36, "#F6D77A", "LowerRight")]),
    ])
    choices = obj("Choices", [rect([0,0],[1,0],[0.5,0],[0,350],[0,280])], grid_choices(900, 130, 20, 0))
    return box, choices

def video_call():
    backdrop = obj("Backdrop", [rect([0,0],[1,1],[0.5,0.5],[0,-55],[0,-110]), {"type": "Image", "color": "#1E2A3A"}])
    heads = obj("Heads", [rect([0,1],[1,1],[0.5,1],[0,-130],[0,290])],
                [head(n, c, (i - 3) * 230, size=160, y=0, base="VideoCall/Heads") for i, (n, c) in enumerate([
                    ("Laura", "#D9825B"), ("Shreya", "#B56AC9"), ("Mrs. Sarkar", "#C96A6A"), ("Ayush", "#6AC99A"),
                    ("Mr. De", "#C9B46A"), ("Mrs. Roy", "#6AB5C9"), ("Panditji", "#E0A040")])])
    box = obj("DialogBox", [rect([0,0],[1,0],[0.5,0],[0,20],[-40,280]), {"type": "Image", "sprite": "@ui-panel-tint", "imageType": "Sliced", "color": "#2B1712"},
                            {"type": "PanelGroup", "alpha": 0, "blocksRaycasts": False}], [
        obj("DialogText", [rect([0,0],[1,1],[0.5,0.5],[0,0],[-80,-40]), text("", 44, align="MiddleLeft")]),
        obj("Hint", [rect([1,0],[1,0],[1,0],[-30,8],[500,60]), text("Tap to continue", 36, "#F6D77A", "LowerRight")])])
    choices = obj("Choices", [rect([0,0],[1,0],[0.5,0],[0,40],[0,280])], grid_choices(900, 130, 20, 0))
    end = obj("EndCallScreen", [FULL(), {"type": "Image", "color": "#000000E6"}],
              [obj("Title", [rect([0,0.5],[1,0.5],[0.5,0.5],[0,80],[0,120]), text("Call ended", 64, align="MiddleCenter")]),
               button("Close", rect([0.5,0.5],[0.5,0.5],[0.5,0.5],[0,-80],[360,130]), t="Back to the map", size=38) | {"active": True}],
              active=False)
    return [backdrop, heads, box, choices, end]

def listener(name, event, call):
    return obj(name, [{"type": "TGameEventListener", "gameEvent": event,
                       "response": [{"target": "ConversationManager:ConversationManager", "call": call}]}])

def choice_refs(base):
    return [f"{base}/Choice{i}:Button" for i in range(4)]

chat_comps, chat_children = chat_panel("chat")
mentor_comps, mentor_children = chat_panel("mentor")
box, vchoices = venue()
binding_events = {"budgetSpent": "@budgetSpent", "totalBudget": "@totalBudget", "newVolunteerAssigned": "@newVolunteerAssigned",
                  "openVoulenteerList": "@openVoulenteerList", "openVendorList": "@openVendorList",
                  "goofUpResolved": "@goofUpResolved", "selectedObjects": "@selectedObjects"}
prefab = {
  "name": "Dialogue",
  "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 40}, {"type": "RectTransform"}],
  "children": [
    obj("ConversationManager", [{"type": "ConversationManager", "selectedObjects": "@selectedObjects",
        "inkObject": "Chat:InkWrapper", "inkObjectVenue": "Venue:InkWrapperVenue", "mentor": "@mentorShreya",
        "carGoofUp": "@carBrokeDown"}]),
    obj("Venue", [FULL(), dict({"type": "InkWrapperVenue", "inkJSONAsset": "@venueStory", "dialogBox": "Venue/DialogBox:PanelGroup",
        "choiceButtons": choice_refs("Venue/Choices"), "dialogText": "Venue/DialogBox/DialogText:Text",
        "playerImage": "Venue/DialogBox/PlayerImage:Image", "npcImage": "Venue/DialogBox/NpcImage:Image",
        "endCallScreen": "VideoCall/EndCallScreen", "converstaionMangerScript": "ConversationManager:ConversationManager",
        "conversationEnded": "@conversationEnded", "correctAnswerGiven": "@correctAnswerGiven",
        "openJigsaw": "@openJigsaw", "initiatePuzzleDurga": "@initiatePuzzleDurga",
        "initiatePuzzleFestival": "@initiatePuzzleFestival", "initiatePuzzleYantra": "@initiatePuzzleYantra",
        "playerScore": "@playerScore", "budgetText": "Chat/Header/Budget:Text",
        "charecterPotraites": ["@portrait-" + n for n in ["mentor", "mrsSarkar", "ayush", "mrDe", "mrsRoy", "panditJi", "videoCaller", "samu"] + ["videoCaller"] * 6],
        "correctSound": "Venue/CorrectSound:AudioSource", "wrongSound": "Venue/WrongSound:AudioSource",
        "tapHint": "Venue/DialogBox/Hint"}, **binding_events)],
        [box, vchoices,
         obj("CorrectSound", [{"type": "AudioSource", "clip": "@puzzleSolvedClip", "output": "@effectsGroup"}]),
         obj("WrongSound", [{"type": "AudioSource", "clip": "@wrongAnswerClip", "volume": 0.7, "output": "@effectsGroup"}])]),
    obj("Chat", chat_comps + [dict({"type": "InkWrapper", "inkJSONAsset": "@chatStory", "dialogBox": "Chat:PanelGroup",
        "choiceButtons": choice_refs("Chat"), "uOutput": "Chat/Scroll/MessageList:MessageList",
        "potraiteImage": "Chat/Header/Portrait:Image", "speakerNameText": "Chat/Header/SpeakerName:Text",
        "budgetText": "Chat/Header/Budget:Text", "playerScore": "@playerScore", "dayCount": "@dayCount"}, **binding_events)], chat_children),
    obj("Mentor", mentor_comps + [{"type": "InkWrapperMentor", "inkJSONAsset": "@mentorStory", "dialogBox": "Mentor:PanelGroup",
        "parentCanvasGroup": "Mentor:PanelGroup", "choiceButtons": choice_refs("Mentor"),
        "uOutput": "Mentor/Scroll/MessageList:MessageList", "selectedObjects": "@selectedObjects",
        "speakerHeads": ["Mentor/Heads/Laura:NPCHolderVC", "Mentor/Heads/Mentor:NPCHolderVC"]}], mentor_children),
    obj("VideoCall", [FULL(),
        {"type": "InkWrapperVideoCall", "inkJSONAsset": "@videoCallStory", "dialogBox": "VideoCall/DialogBox:PanelGroup",
         "choiceButtons": choice_refs("VideoCall/Choices"), "dialogText": "VideoCall/DialogBox/DialogText:Text",
         "endCallScreen": "VideoCall/EndCallScreen", "selectedObjects": "@selectedObjects",
         "speakerHeads": [f"VideoCall/Heads/{n}:NPCHolderVC" for n in ["Laura","Shreya","Mrs. Sarkar","Ayush","Mr. De","Mrs. Roy","Panditji"]]}],
        video_call(), active=False),

    obj("Wiring", [], [listener("OnConversationSpawned", "@eventConversationSpawned", "SpawnConversation"),
                       listener("OnRegularConversation", "@regularConversationEvent", "StartRegularConversation"),
                       listener("OnGoofupHappend", "@goofupHappend", "ShowGoofupLocation"),
                       listener("OnDisableStatueBringer", "@disableStatueBringer", "DisableStatueBringer"),
                       listener("OnTalkToVolunteer", "@talkToVolunteer", "StartConversationWithSelectedPerson")]),
  ]}
def find(o, path):
    for part in path.split("/"):
        o = next(c for c in o["children"] if c["name"] == part)
    return o
find(prefab, "Mentor/Heads/Close")["components"][2]["onClick"] = [{"target": "Mentor:InkWrapperMentor", "call": "EndStory"}]
find(prefab, "VideoCall/EndCallScreen/Close")["components"][2]["onClick"] = [{"hide": "VideoCall"}]

def dump(o, ind=0):
    # A component on one line, objects nested by indentation: short enough to read and diff.
    pad = "  " * ind
    if isinstance(o, dict) and "name" in o and ("components" in o or "children" in o):
        lines = [pad + "{"]
        items = []
        items.append(pad + '  "name": ' + json.dumps(o["name"]))
        if "active" in o: items.append(pad + '  "active": ' + json.dumps(o["active"]))
        for k in o:
            if k in ("name", "active"): continue
            if k == "components":
                comps = [pad + "    " + json.dumps(c) for c in o[k]]
                items.append(pad + '  "components": [\n' + ",\n".join(comps) + "\n" + pad + "  ]")
            elif k == "children":
                items.append(pad + '  "children": [\n' + ",\n".join(dump(c, ind + 2) for c in o[k]) + "\n" + pad + "  ]")
            else:
                items.append(pad + "  " + json.dumps(k) + ": " + json.dumps(o[k]))
        return "\n".join(lines) + "\n" + ",\n".join(items) + "\n" + pad + "}"
    return pad + json.dumps(o)

write("content/prefabs/dialogue.json", dump(prefab) + "\n")

def entry(name, color, align, anchor_pad):
    return {"name": name, "components": [
        {"type": "RectTransform", "sizeDelta": [0, 80]}, {"type": "Image", "sprite": "@ui-row-tint", "imageType": "Sliced", "color": color},
        {"type": "VerticalLayoutGroup", "paddingLeft": anchor_pad[0], "paddingRight": anchor_pad[1], "paddingTop": 14,
         "paddingBottom": 14, "childControlHeight": True, "childControlWidth": True}],
        "children": [{"name": "Text", "components": [{"type": "RectTransform"}, text("", 36, "#FFF6E0" if name == "ChatEntryOther" else "#2B1712", align)]}]}
write("content/prefabs/chat-entry-player.json", dump(entry("ChatEntryPlayer", "#F6D77A", "UpperRight", (120, 20))) + "\n")
write("content/prefabs/chat-entry-other.json", dump(entry("ChatEntryOther", "#7A1E1A", "UpperLeft", (20, 120))) + "\n")
