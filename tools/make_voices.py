#!/usr/bin/env python3
"""make_voices: speaks the story's lines with espeak-ng (Debian's speech synthesiser)
and sox, and writes for each scene its voice track under assets/audio/voices/ and
its subtitle track (a "SubData" asset under assets/resources/Subtitles/) whose
timings follow the spoken lines. The voices speak English; the subtitles are the
terms of the same lines, shown in the player's language.

    tools/make_voices.py [assets folder]      needs: espeak-ng, sox
"""
import json, os, subprocess, sys, tempfile

ROOT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
RATE = 16000
HOLD = 0.6  # seconds a subtitle stays after its line is spoken (less than the gap between lines)

# espeak voice, speed (words a minute), pitch (0-99), then sox effects that give each speaker a body.
VOICES = {
    "mother": ("en-gb+f3", 150, 48, ["reverb", "20", "50", "40"]),
    "lily": ("en-us+f5", 165, 90, ["pitch", "250", "reverb", "15"]),
    "grandma": ("en-gb+f4", 118, 18, ["pitch", "-200", "reverb", "45", "60", "70", "tremolo", "5", "25"]),
    "spirits": ("en+m3", 105, 5, ["pitch", "-450", "reverb", "85", "80", "100", "echo", "0.8", "0.7", "120", "0.35"]),
}

# Each scene: (seconds the whole track lasts or None, [(at seconds, speaker, term, English line)]).
SCENES = {
    "Narration": (None, [
        (1.5, "mother", "SubNarration1", "Lily. Lily, are you hurt?"),
        (None, "lily", "SubNarration2", "I'm okay, Mommy. The car is smoking."),
        (None, "mother", "SubNarration3", "We'll walk the rest of the way. Grandma's house is just up the hill."),
        (None, "mother", "SubNarration4", "Stay close to me, sweetheart. Don't let go of my hand."),
        (None, "lily", "SubNarration5", "Why are all the lights off, Mommy?"),
    ]),
    "IntroTrack": (10.8, [
        (0.8, "mother", "SubIntro1", "Almost there. She said she'd leave the porch light on."),
        (4.9, "lily", "SubIntro2", "Mommy, there's someone on the road!"),
    ]),
    "MeetMom": (None, [
        (0.8, "grandma", "SubMeetMom1", "You came back. After all these years."),
        (None, "grandma", "SubMeetMom2", "And this must be little Lily. Come closer, child."),
        (None, "lily", "SubMeetMom3", "Grandma, your hands are so cold."),
        (None, "grandma", "SubMeetMom4", "The house is dark tonight. Take my lighter. You'll need it."),
    ]),
    "LostDaughter": (None, [
        (0.6, "mother", "SubLostDaughter1", "Lily? Lily, hold my hand."),
        (None, "lily", "SubLostDaughter2", "Mommy! Grandma is pulling me!"),
        (None, "mother", "SubLostDaughter3", "Lily!"),
    ]),
    "Ouija": (None, [
        (1.0, "spirits", "SubOuija1", "The child sleeps where the goat keeps watch."),
        (None, "spirits", "SubOuija2", "Blood opens what blood has closed."),
        (None, "spirits", "SubOuija3", "Take the key. Go, before she returns."),
    ]),
    "EndingTrack": (10.4, [
        (1.2, "mother", "SubEnding1", "It's over, Lily. We're going home."),
        (6.0, "mother", "SubEnding2", "Don't look back."),
    ]),
}
# Crash noise mixed into the intro's track where the picture flashes white.
CRASH = ("IntroCutscene_Crash", 6.75)


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def length(path):
    return float(subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True).stdout)


def speak(tmp, name, speaker, text):
    voice, speed, pitch, effects = VOICES[speaker]
    raw, out = os.path.join(tmp, name + "-raw.wav"), os.path.join(tmp, name + ".wav")
    run("espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", raw, text)
    run("sox", raw, "-r", str(RATE), "-c", "1", "-b", "16", out, *effects, "norm", "-3")
    return out


def main():
    voices = os.path.join(ROOT, "audio", "voices")
    subs_folder = os.path.join(ROOT, "resources", "Subtitles")
    os.makedirs(voices, exist_ok=True)
    os.makedirs(subs_folder, exist_ok=True)
    manifest = []
    with tempfile.TemporaryDirectory() as tmp:
        for scene, (total, lines) in SCENES.items():
            placed, subs, clock, shown_until = [], [], 0.0, 0.0
            for i, (at, speaker, term, text) in enumerate(lines):
                clip = speak(tmp, f"{scene}{i}", speaker, text)
                seconds = length(clip)
                start = at if at is not None else clock + 0.8
                placed.append((clip, start))
                clock = start + seconds
                duration = seconds + HOLD
                subs.append({"textSub": term, "startAfterTime": round(max(0.0, start - shown_until), 3),
                             "duration": round(duration, 3)})
                shown_until = start + duration
            end = total if total else clock + 1.5
            if scene == "IntroTrack":
                crash = os.path.join(ROOT, "audio", CRASH[0] + ".wav")
                low = os.path.join(tmp, "crash.wav")
                run("sox", crash, "-r", str(RATE), "-c", "1", "-b", "16", low)
                placed.append((low, CRASH[1]))
            # Each clip delayed to its place and padded to the end, then all mixed.
            padded = []
            for j, (clip, start) in enumerate(placed):
                p = os.path.join(tmp, f"{scene}-pad{j}.wav")
                run("sox", clip, p, "pad", f"{start:.3f}", "0", "trim", "0", f"{end:.3f}", "pad", "0", f"{end:.3f}")
                run("sox", p, p + ".t.wav", "trim", "0", f"{end:.3f}")
                padded.append(p + ".t.wav")
            out = os.path.join(voices, scene + ".wav")
            if len(padded) > 1:
                run("sox", "-m", *padded, "-b", "16", out, "norm", "-2")
            else:
                run("sox", padded[0], out)
            with open(os.path.join(subs_folder, scene.replace("Track", "") + ".json"), "w") as f:
                json.dump({"type": "SubData", "subs": subs}, f, indent=2)
                f.write("\n")
            manifest.append({"name": "voices/" + scene, "seconds": round(length(out), 2), "lines": len(lines)})
            print(f"{scene}: {length(out):.1f} s, {len(lines)} lines")
    with open(os.path.join(voices, "voices.json"), "w") as f:
        json.dump({"about": "Voice tracks made by tools/make_voices.py (espeak-ng, sox).", "clips": manifest}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
