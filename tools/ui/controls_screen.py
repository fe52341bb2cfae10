#!/usr/bin/env python3
"""Writes assets/resources/Prefabs/UI/UIControls.json: the Controls screen opened from Settings.

Left: every action with its key, other key and controller button (each a button that
listens for the next key or button); the refusal line and Reset. Right: the comfort and
accessibility options. Positions are reference pixels of the 1280x720 canvas.
Run again after changing the lists below."""
import json
import pathlib

ACTIONS = ["MoveForward", "MoveBack", "MoveLeft", "MoveRight", "Use", "Drop", "Crouch", "Hint"]
TOGGLES = [("InvertY", "OptInvertY"), ("CrouchHold", "OptCrouchHold"), ("Rumble", "OptRumble"),
           ("TouchControls", "OptTouchControls"), ("HeadBob", "OptHeadBob"), ("ReducedFlashing", "OptReducedFlashing"),
           ("ReducedShake", "OptReducedShake"), ("OutlineColour", "OptOutline")]
SLIDERS = [("FieldOfView", "OptFieldOfView", 50, 100, 60), ("Brightness", "OptBrightness", 0.5, 1.5, 1.0),
           ("SubtitleBackground", "OptSubtitleBackground", 0, 1, 0.5)]
TEXT = [0.93, 0.89, 0.83, 1]
RAISED = [0.16, 0.13, 0.14, 0.95]


def rect(offset, size, amin=(0.5, 0.5), amax=(0.5, 0.5)):
    return {"type": "RectLayout", "anchorMin": list(amin), "anchorMax": list(amax), "offset": list(offset), "size": list(size)}


def label(term, size, align=1, text=None, color=TEXT):
    out = {"type": "Label", "text": text if text is not None else term, "fontSize": size, "color": color, "alignment": align}
    if term:
        out["term"] = term
    return out


def caption(term, size, offset=(0, 0), grow=(0, 0), align=1, text=None):
    return {"name": "Caption", "components": [rect(offset, grow, (0, 0), (1, 1)), label(term, size, align, text)]}


def button(name, offset, size, term, font=20, text=None):
    return {"name": name, "components": [rect(offset, size), {"type": "Image", "color": RAISED, "cornerRadius": 8},
                                         {"type": "Button"}, {"type": "ButtonSound"}],
            "children": [caption(term, font, text=text)]}


def toggle(name, offset, size, term, group=None, font=19, check=True):
    t = {"type": "Toggle", "isOn": False}
    if group:
        t["group"] = group
    cap = caption(term, font, (25, 0), (-50, 0), 0) if check else caption(term, font)
    return {"name": name, "components": [rect(offset, size), {"type": "Image", "color": RAISED, "cornerRadius": 8}, t],
            "children": [cap]}


def build():
    kids = [
        {"name": "Accent", "components": [rect((0, -3), (0, 6), (0, 1), (1, 1)), {"type": "Image", "color": [0.62, 0.11, 0.12, 1], "cornerRadius": 0}]},
        {"name": "Title", "components": [rect((0, 300), (600, 50)), label("Controls", 38)]},
    ]
    # The bindings, left.
    x_action, x_slots = -440, [-255, -130, -5]
    for x, term in zip([x_action] + x_slots, ["ColAction", "ColKey", "ColOtherKey", "ColController"]):
        kids.append({"name": "Hdr" + term[3:], "components": [rect((x, 250), (220 if x == x_action else 118, 30)), label(term, 17)]})
    rows = []
    for i, action in enumerate(ACTIONS):
        y = 205 - i * 48
        row = {"name": action, "components": [rect((0, 0), (0, 0), (0, 0), (1, 1))], "children": [
            {"name": "Name", "components": [rect((x_action, y), (220, 40)), label("Action" + action, 20, 0)]}]}
        for slot, x in zip(["Key0", "Key1", "Pad"], x_slots):
            row["children"].append(button(slot, (x, y), (118, 40), None, 18, ""))
        rows.append(row)
    kids.append({"name": "Rows", "components": [rect((0, 0), (0, 0), (0, 0), (1, 1))], "children": rows})
    kids.append({"name": "Message", "components": [rect((-250, -195), (540, 56)), label(None, 19, 1, "", [1, 0.8, 0.45, 1])]})
    kids.append(button("ResetButton", (-250, -262), (260, 50), "ResetControls"))
    # The options, right.
    for i, (name, term) in enumerate(TOGGLES):
        kids.append(toggle(name, (300, 250 - i * 46), (480, 40), term))
    for i, (name, term, lo, hi, value) in enumerate(SLIDERS):
        y = -130 - i * 42
        kids.append({"name": name + "Label", "components": [rect((175, y), (230, 36)), label(term, 18, 0)]})
        kids.append({"name": name, "components": [rect((420, y), (230, 26)), {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value}]})
    y = -256
    kids.append({"name": "SubtitleSizeLabel", "components": [rect((175, y), (230, 36)), label("OptSubtitleSize", 18, 0)]})
    kids.append({"name": "SubtitleSize", "components": [rect((420, y), (10, 10)), {"type": "ToggleGroup"}]})
    for i, term in enumerate(["SizeSmall", "SizeMedium", "SizeLarge"]):
        kids.append(toggle(term, (343 + i * 77, y), (72, 36), term, "Panel/SubtitleSize", 16, False))
    kids.append(button("CloseButton", (300, -305), (260, 50), "Close", 22))
    panel = {"name": "Panel", "components": [rect((0, 0), (1180, 690)), {"type": "Image", "color": [0.055, 0.045, 0.05, 0.97], "cornerRadius": 14}],
             "children": kids}
    return {"type": "Prefab", "object": {
        "name": "UIControls", "active": False,
        "components": [rect((0, 0), (0, 0), (0, 0), (1, 1)), {"type": "ModalPanel", "cancelButton": "Panel/CloseButton", "dim": 0.75},
                       {"type": "UIControls"}],
        "children": [panel]}}


if __name__ == "__main__":
    out = pathlib.Path(__file__).resolve().parents[2] / "assets/resources/Prefabs/UI/UIControls.json"
    out.write_text(json.dumps(build(), indent=1, ensure_ascii=False) + "\n")
    print(out)
