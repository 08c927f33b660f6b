#!/usr/bin/env python3
"""Writes the world and puzzles prefabs from the art's map prefabs and sheets.

python3 tools/world/make-prefabs.py [--out FOLDER] rewrites
content/prefabs/world.json, content/prefabs/puzzles.json, content/assets/puzzles.json
and content/art/jigsaw-pieces.sheet.json. Run it again when the maps' pieces
move: the depth zones follow them. --out writes under FOLDER instead of the
repository (the generators test compares that with the committed files).
Standard library only.
"""
import argparse
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
OUT = ROOT


def load(p):
    with open(os.path.join(ROOT, p)) as f:
        return json.load(f)


def dump(obj, ind=0):
    """Objects over several lines, each component on one line, short lists inline."""
    pad = ' ' * ind
    if isinstance(obj, dict) and ('name' in obj or 'prefab' in obj) and 'type' not in obj:
        items = []
        for k, v in obj.items():
            if k == 'components':
                comps = ',\n'.join(pad + '    ' + json.dumps(c, ensure_ascii=False) for c in v)
                items.append(pad + '  "components": [\n' + comps + '\n' + pad + '  ]')
            elif k == 'children':
                kids = ',\n'.join(dump(c, ind + 4) for c in v)
                items.append(pad + '  "children": [\n' + kids + '\n' + pad + '  ]')
            else:
                items.append(pad + '  ' + json.dumps(k) + ': ' + json.dumps(v, ensure_ascii=False))
        return pad + '{\n' + ',\n'.join(items) + '\n' + pad + '}'
    return pad + json.dumps(obj, ensure_ascii=False)


def write(path, text):
    target = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, 'w') as f:
        f.write(text + '\n')


def rect(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def fill():
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def label(text, size, color="#FFF6E0", align="MiddleCenter", r=None, name="Label"):
    return {"name": name, "components": [r or fill(),
            {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align,
             "raycastTarget": False}]}


def tinted(sprite, color):
    return {"type": "Image", "sprite": sprite, "imageType": "Sliced", "color": color}


def button(name, r, text, on_click, color=None, size=44):
    image = tinted("@ui-button-tint", color) if color else {"type": "Image", "sprite": "@ui-button-red",
                                                             "imageType": "Sliced"}
    return {"name": name, "components": [r, image,
                                         {"type": "Button", "onClick": on_click}],
            "children": [label(text, size)]}


def listener(name, event, response):
    return {"name": name, "components": [{"type": "TGameEventListener", "gameEvent": event, "response": response}]}


def r2(v):
    return round(v, 3)


# ---- World -----------------------------------------------------------------------

SLICES = ['N', 'NW', 'W', 'SW', 'S', 'SE', 'E', 'NE']
STATIC = [  # state names of the avatar's animator, by slice
    "NS", "PlayerStatic NW", "WS", "PlayerStatic SW", "SS", "PlayerStatic SE", "ES", "PlayerStatic NE"]
WALK = ["N", "PlayerWalk NW", "W", "PlayerWalk SW", "S", "PlayerWalk SE", "E", "PlayerWalk NE"]
VENUE_SCALE = 1.25  # the venue drawn over the city's 16 x 9 units, so one set of walls holds the avatar on both


def sprite_sizes(sheet):
    d = load('content/art/%s.sheet.json' % sheet)
    ppu = d.get('pixelsPerUnit', 100)
    return {s['id']: (s['rectSize'][0] / ppu, s['rectSize'][1] / ppu) for s in d['sprites']}


def zones(prefab, sheet):
    """A zone behind each piece (the avatar drawn under it) and one along its base (over it)."""
    sizes = sprite_sizes(sheet)
    out = []
    for piece in load('content/prefabs/%s.json' % prefab)['children']:
        rend = [c for c in piece.get('components', []) if c['type'] == 'SpriteRenderer']
        if not rend or 'position' not in piece:
            continue
        x, y = piece['position']
        w, h = sizes[rend[0]['sprite'][1:]]
        order = rend[0].get('sortingOrder', 0)
        out.append({"name": piece['name'] + " behind", "position": [r2(x), r2(y + 0.05 + h * 0.4)], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [r2(w + 0.4), r2(h * 0.8)]},
            {"type": "MiddorCollider", "sortingOrderNo": order - 1}]})
        out.append({"name": piece['name'] + " front", "position": [r2(x), r2(y - 0.45)], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [r2(w + 0.8), 1.0]},
            {"type": "MiddorCollider", "sortingOrderNo": order + 1}]})
    return out


def walls():
    def wall(name, x, y, w, h):
        return {"name": name, "position": [x, y], "components": [{"type": "BoxCollider2D", "size": [w, h]}]}
    # The north wall sits low enough that the avatar's head stays clear of the HUD's top bar.
    return [wall("North", 0, 2.65, 17, 0.5), wall("South", 0, -3.55, 17, 0.5),
            wall("West", -8.25, 0, 0.5, 10), wall("East", 8.25, 0, 0.5, 10)]


def characters():
    spots = {c['name']: c['position'] for c in load('content/prefabs/venue-map.json')['children'][-1]['children']}
    people = [(v['id'], v['volunteerName']) for v in load('content/assets/volunteers.json')['assets']
              if v['type'] == 'Volunteer']
    out = []
    for vid, name in people:
        x, y = spots[vid]
        base = "City/Characters/" + name

        def mark(mname, sprite):
            return {"name": mname, "active": False, "position": [0, 1.4], "scale": [0.9, 0.9],
                    "components": [{"type": "SpriteRenderer", "sprite": sprite, "sortingOrder": 8}]}
        out.append({"name": name, "position": [r2(x * VENUE_SCALE), r2(y * VENUE_SCALE)], "components": [
            {"type": "SpriteRenderer", "sprite": "@npc-" + vid, "sortingOrder": 3},
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.45, "offset": [0, 0.3], "enabled": False},
            {"type": "Charecter", "charecterData": "@" + vid, "exclamationMark": base + "/Exclamation",
             "starMark": base + "/Star", "questionMark": base + "/Question",
             "regularConversationEvent": "@regularConversationEvent"}],
            "children": [mark("Exclamation", "@marker-goofup"), mark("Star", "@icon-star"),
                         mark("Question", "@marker-question")]})
    return out


def world():
    chars = characters()
    city = {"name": "City", "children": [
        {"prefab": "city-map", "name": "CityMap", "active": False,
         "children": [{"name": "Zones", "children": zones('city-map', 'city')}]},
        {"prefab": "venue-map", "name": "VenueMap", "active": False, "scale": [VENUE_SCALE, VENUE_SCALE],
         "children": [{"name": "Zones", "children": zones('venue-map', 'venue')}]},
        {"name": "Walls", "children": walls()},
        {"name": "Characters", "children": chars}]}
    camera = {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "orthographicSize": 4.5, "backgroundColor": "#E9D9B2"},
        {"type": "PanZoom", "enabled": False, "zoomOutMin": 1.5, "zoomOutMax": 4.5},
        {"type": "CameraFollow", "target": "Player", "edgeMargin": 0.4, "followBelowSize": 4.5,
         "targetHeight": 1}]}
    avatar = {"name": "Player", "tag": "Player",
              "position": [-1.2, 0.0], "components": [
        {"type": "Rigidbody2D", "bodyType": "Dynamic"},
        {"type": "BoxCollider2D", "size": [0.3, 0.16], "offset": [0, 0.08]},
        {"type": "SpriteRenderer", "sprite": "@avatar-S-idle", "sortingOrder": 3},
        {"type": "Animator", "states": STATIC + WALK,
         "clips": ["@avatar-idle-%s" % d for d in SLICES] + ["@avatar-walk-%s" % d for d in SLICES]},
        {"type": "PlayerAnimation"},
        {"type": "PlayerMovement", "moveSpeed": 2, "animationObject": "Player:PlayerAnimation",
         "joystickScript": "Controls/Joystick:Joystick", "cameraObject": "Main Camera:Camera"},
        {"type": "AudioSource", "clip": "@footstepsClip", "output": "@effectsGroup", "loop": True},
        {"type": "Footsteps", "rb": "Player:Rigidbody2D", "footstepsSource": "Player:AudioSource"}]}
    centre = [{"target": "Main Camera:CameraFollow", "call": "CentreOnTarget"}]
    zoom_in = button("ZoomIn", rect([0.5, 1], [0.5, 1], [0.5, 1], [0, 0], [140, 140]), "+",
                     [{"target": "Main Camera:PanZoom", "call": "FullZoomIn"}] + centre, size=72)
    # Laura's face on the button that brings the view back to her.
    find_me = {"name": "FindMe", "components": [
        rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [140, 140]), tinted("@ui-button-tint", "#F6D77A"),
        {"type": "Button", "onClick": centre}],
        "children": [{"name": "Face", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [104, 104]),
                                                     {"type": "Image", "sprite": "@portrait-player",
                                                      "preserveAspect": True, "raycastTarget": False}]}]}
    zoom_out = button("ZoomOut", rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 0], [140, 140]), "−",
                      [{"target": "Main Camera:PanZoom", "call": "FUllZoomOut"}], size=72)
    controls = {"name": "Controls", "components": [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 0}, {"type": "RectTransform"}],
        "children": [
            {"name": "Joystick", "components": [
                rect([0, 0], [0, 0], [0, 0], [40, 30], [300, 300]),
                {"type": "Image", "sprite": "@ui-joystick-base"},
                {"type": "PanelGroup"},
                {"type": "Joystick", "handle": "Controls/Joystick/Knob:RectTransform", "axisSnap": 0.414}],
             "children": [{"name": "Knob", "components": [
                 rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [130, 130]),
                 {"type": "Image", "sprite": "@ui-joystick-knob", "raycastTarget": False}]}]},
            {"name": "Zoom", "active": False, "components": [
                rect([1, 0.5], [1, 0.5], [1, 0.5], [-30, 40], [140, 460])],
             "children": [zoom_in, find_me, zoom_out]}]}
    wiring = {"name": "Wiring", "children": [
        # The venue replaces the city once scheduling is over, and the camera controls come with it.
        listener("OnSchedulingDone", "@eventDayEnded",
                 [{"hide": "City/CityMap"}, {"show": "City/VenueMap"}, {"show": "Controls/Zoom"}]),
        listener("OnJigsawOpened", "@openJigsaw", [{"hide": "Controls"}]),
        listener("OnJigsawClosed", "@jigsawClosed", [{"show": "Controls"}])]}
    return {"name": "World", "children": [camera, city, avatar, controls, wiring]}


# ---- Puzzles ---------------------------------------------------------------------

PIECE_PPU = 32                # the 512-pixel picture is 16 units across
PICTURE_CENTRE = (0, -7)      # in the jigsaw's own space; the tray is at y -20, x -18 to 18
# The jigsaw drawn a quarter size in the world: a piece lands on its place from
# half a world unit away, which is then two units of its own space, a finger's
# breadth on a phone. The view shows the picture over the tray and clears the
# title band above and the "Under way" strip below.
JIGSAW_SCALE = 0.25
JIGSAW_VIEW = (0, -11.5, 17.5)  # centre and half height, in the jigsaw's own space
TRAY_ORDER = [7, 2, 9, 0, 5, 3, 8, 1, 6, 4]


def piece_rects():
    out = []
    for k in range(10):
        c, r = k % 5, k // 5
        x0, x1 = round(c * 102.4), round((c + 1) * 102.4)
        y0 = 256 if r == 0 else 0
        out.append((k, x0, y0, x1 - x0, 256))
    return out


def pieces_sheet():
    sprites = [{"id": "jigsaw-piece-%d" % k, "rectPosition": [x, y], "rectSize": [w, h], "pixelsPerUnit": PIECE_PPU}
               for k, x, y, w, h in piece_rects()]
    return ('{\n "image": "jigsaw.png",\n "sprites": [\n' +
            ',\n'.join('  ' + json.dumps(s) for s in sprites) + '\n ]\n}')


def jigsaw():
    rects = {k: (x, y, w, h) for k, x, y, w, h in piece_rects()}
    pieces = []
    for k in TRAY_ORDER:
        x, y, w, h = rects[k]
        cx = (x + w / 2 - 256) / PIECE_PPU + PICTURE_CENTRE[0]
        cy = (y + h / 2 - 256) / PIECE_PPU + PICTURE_CENTRE[1]
        pieces.append({"name": "Piece%d" % k, "tag": "Puzzle", "position": [r2(cx), r2(cy)], "components": [
            # As wide as a tray slot, so a finger that lands between two pieces still takes one.
            {"type": "BoxCollider2D", "size": [4, r2(h / PIECE_PPU)]},
            {"type": "SortingGroup"},
            {"type": "SpriteRenderer", "sprite": "@jigsaw-piece-%d" % k},
            {"type": "piecesScript"}]})
    reset = [{"target": "Jigsaw/Piece%d:piecesScript" % k, "call": "ResetPostion"} for k in TRAY_ORDER]
    close = [{"hide": "Jigsaw"}, {"target": "@jigsawClosed", "call": "Raise"}]
    # The countdown waits while time-up shows (its count is back at 0): trying again gets the whole time.
    restart = [{"target": "Jigsaw/Screen/Band/Timer:Text", "call": "SetText", "arg": "Time left : 90 sec"},
               {"enable": "Jigsaw:JigsawTimer"}]

    # The verdicts sit low, over the emptied tray, so the finished picture stays in sight.
    def box(name, color, text, buttons):
        return {"name": name, "active": False, "components": [
            rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 16], [1100, 290]), {"type": "Image", "color": color}],
            "children": [label(text, 52, r=rect([0, 1], [1, 1], [0.5, 1], [0, -16], [-80, 100]), name="Message")]
            + buttons}

    def low(x):
        return rect([0.5, 0], [0.5, 0], [0.5, 0], [x, 24], [420, 130])
    screen = {"name": "Screen", "components": [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 50}, {"type": "RectTransform"}],
        "children": [
            {"name": "Band", "components": [rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 110]),
                                            {"type": "Image", "color": "#2B1712"}],
             "children": [
                 label("Drag each piece onto its place", 46, "#F6D77A", "MiddleLeft",
                       rect([0, 0], [1, 1], [0, 0.5], [40, 0], [-700, 0]), name="Title"),
                 label("Time left : 90 sec", 46, "#FFF6E0", "MiddleRight",
                       rect([1, 0], [1, 1], [1, 0.5], [-40, 0], [600, 0]), name="Timer")]},
            box("Solved", "#1E5E2AF2", "Well done! The picture is whole again.",
                [button("Close", low(0), "Close", [{"hide": "Jigsaw/Screen/Solved"}] + reset + close)]),
            box("TimeUp", "#5E1E1AF2", "Time is up! Try once more?",
                [button("TryAgain", low(-230), "Try again", [{"hide": "Jigsaw/Screen/TimeUp"}] + reset + restart),
                 button("Close", low(230), "Close", [{"hide": "Jigsaw/Screen/TimeUp"}] + reset + close)])]}
    cx, cy, half = JIGSAW_VIEW
    return {"name": "Jigsaw", "active": False, "position": [200, 0], "scale": [JIGSAW_SCALE, JIGSAW_SCALE],
            "components": [
        {"type": "DragAndDrop_", "jigsawCamera": "Jigsaw/JigsawCamera:Camera",
         "jigsawCorrectEvent": "@jigsawCorrectEvent"},
        {"type": "JigsawTimer", "textTimer": "Jigsaw/Screen/Band/Timer:Text", "totalTimerInSec": 90,
         "eventJigswaTimerOver": "@eventJigswaTimerOver"},
        {"type": "JigsawTimerHold", "timer": "Jigsaw:JigsawTimer",
         "verdicts": ["Jigsaw/Screen/Solved", "Jigsaw/Screen/TimeUp"]}],
        "children": [
            {"name": "JigsawCamera", "position": [cx, cy], "components": [
                {"type": "Camera", "orthographicSize": half * JIGSAW_SCALE, "depth": 5,
                 "backgroundColor": "#2B1735"}]},
            {"name": "Guide", "position": list(PICTURE_CENTRE), "scale": [100 / PIECE_PPU, 100 / PIECE_PPU],
             "components": [{"type": "SpriteRenderer", "sprite": "@jigsaw-picture", "color": "#FFFFFF38",
                             "sortingOrder": -1}]},
            # The placed pieces wear their green; once all are in, the picture itself shows over them.
            {"name": "Finished", "active": False, "position": list(PICTURE_CENTRE),
             "scale": [100 / PIECE_PPU, 100 / PIECE_PPU],
             "components": [{"type": "SpriteRenderer", "sprite": "@jigsaw-picture", "sortingOrder": 1000}]}]
        + pieces + [screen]}


QUIZZES = [
    ("QuizDurga", "Which of these belong to Ma Durga? Choose every one.", False,
     [("quiz-lion", "Lion", True), ("quiz-trident", "Trident", True), ("quiz-owl", "Owl", False),
      ("quiz-mouse", "Mouse", False)]),
    ("QuizFestival", "Which of these do we need for Durga Puja? Choose every one.", False,
     [("quiz-dhak", "Dhak", True), ("quiz-conch", "Conch", True), ("quiz-diya", "Diya", True),
      ("quiz-swan", "Swan", False)]),
    ("QuizYantra", "Which one is the Durga yantra? Choose one.", True,
     [("quiz-yantra-sri", "First", False), ("quiz-yantra-durga", "Second", True),
      ("quiz-yantra-ganesha", "Third", False)]),
]


def tick():
    # Baloo's line is taller than the mark's box: a truncated label would drop its only line.
    mark = label("✓", 64)
    mark["components"][1]["overflow"] = "Overflow"
    return mark


def quiz(name, question, single, pictures):
    n = len(pictures)
    width, gap = 330, 40
    left = -((n - 1) * (width + gap)) / 2
    tiles = []
    for i, (sprite, caption, right) in enumerate(pictures):
        path = "%s/Box/Pictures/Tile%d" % (name, i)
        toggle = {"type": "Toggle", "graphic": path + "/Chosen"}
        if single:
            toggle["group"] = name + "/Box/Pictures:ToggleGroup"
        tiles.append({"name": "Tile%d" % i, "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [r2(left + i * (width + gap)), 0], [width, 420]),
            tinted("@ui-button-tint", "#FFF6E0"), toggle,
            {"type": "PuzzleImage", "correctToggle": path + ":Toggle", "isCorrectImage": right}],
            "children": [
                {"name": "Picture", "components": [rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -15], [290, 290]),
                                                   {"type": "Image", "sprite": "@" + sprite, "preserveAspect": True,
                                                    "raycastTarget": False}]},
                label(caption, 44, "#3A1F1A", r=rect([0, 0], [1, 0], [0.5, 0], [0, 10], [0, 100]), name="Caption"),
                {"name": "Chosen", "active": False, "components": [
                    rect([1, 1], [1, 1], [1, 1], [-8, -8], [96, 96]), {"type": "Image", "color": "#2E7D32"}],
                 "children": [tick()]}]})
    pictures_row = {"name": "Pictures", "components": [rect([0, 0.5], [1, 0.5], [0.5, 0.5], [0, 10], [0, 420])]
                    + ([{"type": "ToggleGroup", "allowSwitchOff": True}] if single else []),
                    "children": tiles}
    hide = [{"hide": name}]

    # Each answer box covers the whole quiz, so nothing under it can be pressed.
    def answer(aname, color, text, buttons):
        return {"name": aname, "active": False, "components": [fill(), {"type": "Image", "color": "#00000066"}],
                "children": [{"name": "Box", "components": [
                    rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [1000, 400]), tinted("@ui-panel-tint", color)],
                    "children": [label(text, 54, r=rect([0, 1], [1, 1], [0.5, 1], [0, -40], [-80, 160]),
                                       name="Message")] + buttons}]}

    def low(x):
        return rect([0.5, 0], [0.5, 0], [0.5, 0], [x, 40], [400, 130])
    return {"name": name, "active": False, "components": [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 50}, {"type": "RectTransform"},
        {"type": "ImagePuzzleParent", "panelCorrect": name + "/Correct", "panleWrong": name + "/Wrong",
         "playerScore": "@playerScore"}],
        "children": [
            {"name": "Backdrop", "components": [fill(), {"type": "Image", "color": "#000000B3"}]},
            {"name": "Box", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [1640, 820]),
                                           tinted("@ui-panel-tint", "#2B1712F2")],
             "children": [
                 label(question, 50, "#F6D77A", r=rect([0, 1], [1, 1], [0.5, 1], [0, -20], [-80, 110]),
                       name="Question"),
                 pictures_row,
                 button("Check", rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 25], [420, 130]), "Check",
                        # The score may have changed: the HUD listens for the check.
                        [{"target": name + ":ImagePuzzleParent", "call": "CheckPuzzleCorrect"},
                         {"target": "@quizChecked", "call": "Raise"}], "#B8322A")]},
            answer("Correct", "#1E5E2AF8", "Right! 5 points for you.", [button("Close", low(0), "Close", hide)]),
            answer("Wrong", "#5E1E1AF8", "Not quite. Look again?",
                   [button("TryAgain", low(-220), "Try again", [{"hide": name + "/Wrong"}]),
                    button("Close", low(220), "Close", hide)])]}


def puzzles():
    wiring = {"name": "Wiring", "children": [
        listener("OnOpenJigsaw", "@openJigsaw",
                 [{"show": "Jigsaw"}, {"hide": "Jigsaw/Finished"}, {"enable": "Jigsaw:JigsawTimer"}]),
        listener("OnJigsawSolved", "@jigsawCorrectEvent",
                 [{"disable": "Jigsaw:JigsawTimer"}, {"show": "Jigsaw/Screen/Solved"}, {"show": "Jigsaw/Finished"}]),
        listener("OnJigsawTimeOver", "@eventJigswaTimerOver",
                 [{"show": "Jigsaw/Screen/TimeUp"}, {"disable": "Jigsaw:JigsawTimer"}]),
        listener("OnInitiatePuzzleDurga", "@initiatePuzzleDurga", [{"show": "QuizDurga"}]),
        listener("OnInitiatePuzzleFestival", "@initiatePuzzleFestival", [{"show": "QuizFestival"}]),
        listener("OnInitiatePuzzleYantra", "@initiatePuzzleYantra", [{"show": "QuizYantra"}])]}
    return {"name": "Puzzles", "children": [jigsaw()] + [quiz(*q) for q in QUIZZES] + [wiring]}


def assets(items):
    return '{\n  "assets": [\n' + ',\n'.join('    ' + json.dumps(a) for a in items) + '\n  ]\n}'


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    parser.add_argument('--out', help='write under this folder instead of the repository')
    OUT = parser.parse_args().out or ROOT
    write('content/prefabs/world.json', dump(world()))
    write('content/prefabs/puzzles.json', dump(puzzles()))
    write('content/assets/puzzles.json', assets([{"id": "jigsawClosed", "type": "TGameEvent"},
                                                   {"id": "quizChecked", "type": "TGameEvent"}]))
    write('content/art/jigsaw-pieces.sheet.json', pieces_sheet())
