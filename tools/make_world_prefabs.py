# Writes the item, door and prop prefabs of the interactive house (python3 tools/make_world_prefabs.py).
import json, os
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'resources', 'Prefabs')
def write(rel, obj):
    path = os.path.join(ROOT, rel + '.json')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(json.dumps({"type": "Prefab", "object": obj}, indent=1) + '\n')
def M(model, box_size=None, box_center=(0,0,0), **fields):
    """A MeshRenderer showing models/<model>.glb; with a box, the model (origin at its base
    centre, as the art scripts make them) fills that box of the object's local space."""
    d = {"type": "MeshRenderer", "model": "models/%s.glb" % model}
    if box_size is not None:
        d["offset"] = [round(box_center[0], 4), round(box_center[1] - box_size[1] / 2, 4), round(box_center[2], 4)]
    for k, v in fields.items():
        d[k] = v
    return d
def item(rel, name, kind, collider, sound, nameKey, quest=0, hold=(0,0,0), holdRot=None, extraChildren=(), extraComps=()):
    k = dict(kind)
    if quest: k["questID"] = quest
    k["configPositionModel"] = list(hold)
    if holdRot: k["configRotationModel"] = list(holdRot)
    comps = [{"type": "Rigidbody", "mass": 0.5, "isKinematic": True}, k]
    if sound: comps.append({"type": "MakeSound", "soundName": sound})
    comps += list(extraComps)
    model = {"name": "Model", "tag": "Item", "layer": 11,
             "components": [{"type": "BoxCollider", "size": list(collider)}, {"type": "Outline"},
                            {"type": "ItemName", "itemNameKey": nameKey}, M("items/" + rel.split('/')[-1], collider)]}
    if extraChildren: model["children"] = list(extraChildren)
    write(rel, {"name": name, "tag": "Item", "layer": 11, "components": comps, "children": [model]})

# Colliders are the items' real sizes: tools/art/items.py fits each model to its prefab's.
item('Items/Key','Key',{"type":"KeyItem"},(0.06,0.03,0.16),'DropKeys','ItemKey',hold=(0,0,0.1))
item('Items/BloodKey','BloodKey',{"type":"KeyItem"},(0.06,0.03,0.16),'DropKeys','ItemBloodKey',quest=10,hold=(0,0,0.1))
item('Items/Hammer','Hammer',{"type":"HammerItem"},(0.14,0.04,0.34),'DropHammer','ItemHammer',quest=2,hold=(0,0,0.1),holdRot=(-60,0,0))
item('Items/Wrench','Wrench',{"type":"WrenchItem"},(0.07,0.03,0.28),'DropWrench','ItemWrench',quest=4,hold=(0,0,0.1))
item('Items/Screwdriver','Screwdriver',{"type":"ScrewDriverItem"},(0.045,0.045,0.24),'DropWrench','ItemScrewdriver',quest=3,hold=(0,0,0.1))
item('Items/Stick','Stick',{"type":"StickItem"},(0.05,0.05,0.9),'DropWood','ItemStick',quest=6,hold=(0,0,0.3))
item('Items/Axe','Axe',{"type":"AxeItem"},(0.2,0.05,0.6),'DropWrench','ItemAxe',hold=(0,0,0.2))
item('Items/FireExtinguisher','FireExtinguisher',{"type":"FireExtinguisherItem"},(0.17,0.52,0.17),'DropMetalCan','ItemFireExtinguisher',hold=(0,-0.2,0.15))
item('Items/CutterKit','CutterKit',{"type":"ItemBase"},(0.24,0.09,0.14),'DropMetalCan','ItemCutterKit',quest=5,hold=(0,0,0.1))
# The flame's base sits on the lighter's nozzle; both are dark until the lighter is carried.
flame = {"name": "Flame", "position": [0, 0.045, 0], "components": [
    {"type": "Light", "enabled": False, "color": [1.0, 0.6, 0.25, 1], "intensity": 1.6, "range": 4.0},
    dict(M("items/LighterFlame", offset=[0.005, -0.009, 0], castShadows=False), enabled=False)]}
item('Items/Lighter','Lighter',{"type":"Lighter","light":"Model/Flame","soundName":"Lighter"},(0.04,0.07,0.02),
     'DropMetalCan','ItemLighter',quest=7,hold=(0,0.02,0.05),extraChildren=[flame])
# The goat skull's parts: snout, left horn, right horn, cranium (the pedestal shows them together).
GOAT_PARTS = {1: (0.08,0.1,0.16), 2: (0.085,0.13,0.195), 3: (0.085,0.13,0.195), 4: (0.125,0.125,0.15)}
for i, size in GOAT_PARTS.items():
    item('Items/GoatHeadPart%d'%i,'GoatHeadPart%d'%i,{"type":"GoatHeadPart","partID":i},size,
         'DropWood','ItemGoatHeadPart',quest=9,hold=(0,0,0.1))
item('Items/Doll','Doll',{"type":"MandyDoll","listSoundName":["DollLaugh","DollCry","DollSing"],"cooldownTime":6.0},(0.14,0.36,0.12),
     'DropToy','ItemDoll',quest=8,hold=(0,0,0.05))
item('Items/RabbitDoll','RabbitDoll',{"type":"RabitDollItem","soundName":"RabbitDoll"},(0.14,0.32,0.12),
     'DropToy','ItemRabbitDoll',quest=6,hold=(0,0,0.05))
item('Items/MusicBox','MusicBox',{"type":"MusicBoxItem","soundName":"MusicBox","musicBoxAudioSource":"."},(0.17,0.11,0.13),
     'DropWood','ItemMusicBox',quest=8,hold=(0,0,0.05),extraComps=[{"type":"AudioSource","spatialBlend":1.0,"output":"Sound"}])
item('Items/SnowGlobe','SnowGlobe',{"type":"SnowGlobeItem","soundName":"SnowGlobe"},(0.14,0.16,0.14),
     'DropToy','ItemSnowGlobe',quest=4,hold=(0,0,0.05))

# --- doors and locks (models by tools/art/world_props.py, each filling the box given here) ---
write('Doors/StoneDoor', {"name": "StoneDoor", "components": [
    {"type": "StoneDoor", "doorStatus": 1, "questID": 9, "soundName_OpenCloseDoor": "StoneDoor", "targetOpen": 1.6, "speedStoneDoor": 0.8,
     "timeShowRequireHelperString": 3.0}],
    "children": [{"name": "Slab", "tag": "Door", "components": [
        {"type": "BoxCollider", "size": [2.0, 2.2, 0.3]}, M("props/StoneDoor", (2.0, 2.2, 0.3)),
        {"type": "NavMeshObstacle", "size": [2.0, 2.2, 0.3], "carving": True}]}]})
# The front door hinges at x = 0; its knob stands out on the outside (-Z), the collider with it.
# Its stone frame is a child of its own, with a collider per piece (the opening stays clear).
write('Doors/DoorOutDoor', {"name": "HouseFrontDoor", "tag": "Door", "components": [{"type": "DoorOutDoor"},
    {"type": "BoxCollider", "center": [0.65, 1.1, -0.025], "size": [1.3, 2.2, 0.15]},
    M("props/DoorOutDoor", (1.3, 2.2, 0.15), (0.65, 1.1, -0.025))],
    "children": [{"name": "Frame", "position": [0.65, 0, 0], "components": [
        {"type": "BoxCollider", "center": [-0.75, 1.1, 0], "size": [0.2, 2.2, 0.3]},
        {"type": "BoxCollider", "center": [0.75, 1.1, 0], "size": [0.2, 2.2, 0.3]},
        {"type": "BoxCollider", "center": [0, 2.3, 0], "size": [1.7, 0.2, 0.3]},
        M("props/DoorOutDoorFrame", (1.7, 2.4, 0.3), (0, 1.2, 0))]}]})
write('Doors/RitualLock', {"name": "RitualLock", "tag": "Interact", "components": [{"type": "LockControl", "requireKeyName": "BloodKey"},
    {"type": "BoxCollider", "size": [0.6, 0.5, 0.3]}, M("props/RitualLock", (0.6, 0.5, 0.3))]})

# --- props ---
write('Props/ElectricBox', {"name": "ElectricBox", "tag": "Interact", "components": [
    {"type": "ElectricBoxControl", "requireItemName": "CutterKit", "cutSoundName": "ElectricBoxCut"},
    {"type": "ElectricBoxUse"}, {"type": "IQuestObject", "questID": 5},
    {"type": "Animator", "controller": "Animation/ElectricBoxController"},
    {"type": "BoxCollider", "size": [0.5, 0.7, 0.2]}, M("props/ElectricBox", (0.5, 0.7, 0.2))]})
# A hanging lamp: the bulb sits at the light, the shade round it, the cord up to the ceiling.
write('Props/Lamp', {"name": "Lamp", "components": [
    {"type": "Light", "color": [1.0, 0.78, 0.5, 1], "intensity": 1.2, "range": 7.0},
    M("props/Lamp", offset=[0, -0.075, 0], castShadows=False)]})
write('Props/LightningWindow', {"name": "LightningWindow", "components": [
    {"type": "RandomOnOffLinght", "lighting1": "Flash1", "lighting2": "Flash2", "timeDelay": [6, 14]},
    M("props/LightningWindow", (0.08, 1.3, 1.5))],
    "children": [{"name": "Flash1", "position": [0.6, 0, 0], "components": [{"type": "Light", "color": [0.7, 0.8, 1, 1], "intensity": 0, "range": 12}]},
                 {"name": "Flash2", "position": [1.5, 0.5, 0], "components": [{"type": "Light", "color": [0.85, 0.9, 1, 1], "intensity": 0, "range": 16}]}]})
write('Props/GlassCabinet', {"name": "GlassCabinet", "tag": "Interact", "components": [
    {"type": "GlassBreak", "ObjectSpawn": "Behind"}, {"type": "IQuestObject", "questID": 2},
    {"type": "BoxCollider", "center": [0, 0, -0.21], "size": [0.9, 1.2, 0.04]}],
    "children": [
      {"name": "Frame", "components": [M("props/GlassCabinet", (1.06, 1.32, 0.45))]},
      {"name": "Pane", "components": [{"type": "Rigidbody", "isKinematic": True, "mass": 0.5},
                                       {"type": "BoxCollider", "center": [0, 0, -0.21], "size": [0.88, 1.18, 0.02], "isTrigger": True},
                                       M("props/GlassCabinetPane", (0.88, 1.18, 0.02), (0, 0, -0.21), castShadows=False)]},
      {"name": "Behind", "active": False}]})
write('Props/Mirror', {"name": "Mirror", "tag": "Interact", "components": [
    {"type": "GlassBreak", "ObjectSpawn": "Behind"}, {"type": "IQuestObject", "questID": 2},
    {"type": "BoxCollider", "size": [0.7, 0.9, 0.05]}],
    "children": [
      {"name": "Frame", "components": [M("props/MirrorFrame", (0.8, 1.0, 0.05), (0, 0, 0.01))]},
      {"name": "Glass", "components": [{"type": "Rigidbody", "isKinematic": True, "mass": 0.5},
                                        {"type": "BoxCollider", "size": [0.7, 0.9, 0.02], "isTrigger": True},
                                        M("props/MirrorGlass", (0.7, 0.9, 0.02))]},
      {"name": "Behind", "active": False}]})
write('Props/ObjectSpawner', {"name": "ObjectSpawner", "components": [{"type": "ObjectSpawner", "spawnType": 2}]})
print('written')
