#!/usr/bin/env python3
"""Deterministic 2 MiB sample texts for the colouring benchmark, for the kinds the
shared generator does not make. Usage: gen_texts.py OUTDIR LOG_64M"""
import os
import sys

SIZE = 2 * 1024 * 1024


class Lcg:
    def __init__(self, seed):
        self.s = (seed * 0x9E3779B97F4A7C15 + 1) & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.s = (self.s * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return self.s >> 33

    def below(self, n):
        return self.next() % n

    def pick(self, seq):
        return seq[self.next() % len(seq)]


WORDS = ["alpha", "beta", "config", "value", "user", "path", "count", "index", "total", "name",
         "item", "order", "client", "server", "status", "result", "buffer", "cache", "token", "width",
         "height", "source", "target", "mode", "level", "size", "offset", "record", "entry", "report"]
GERMAN = ["Größe", "Übersicht", "Straße", "Änderung", "Prüfung", "Schlüssel", "Menü", "Maß"]


def ident(r):
    return r.pick(WORDS) + ("_" + r.pick(WORDS) if r.below(3) == 0 else "")


def batch(r):
    yield "@echo off\nsetlocal enabledelayedexpansion\n"
    while True:
        k = r.below(10)
        v = ident(r)
        if k == 0:
            yield f"rem Step {r.below(1000)}: prepare {v}\n"
        elif k == 1:
            yield f":{v}\n"
        elif k == 2:
            yield f'set "{v.upper()}=%~dp0{v}\\{r.pick(WORDS)}.txt"\n'
        elif k == 3:
            yield f'if exist "%{v.upper()}%" (\n  copy /y "%{v.upper()}%" "%TEMP%\\{v}.bak" >nul 2>&1\n) else (\n  echo Missing !{v}! & goto :eof\n)\n'
        elif k == 4:
            yield f"for %%f in (*.{r.pick(['log', 'txt', 'csv'])}) do call :{v} %%f {r.below(100)}\n"
        elif k == 5:
            yield f"if %ERRORLEVEL% neq 0 exit /b {r.below(5)}\n"
        elif k == 6:
            yield f":: {r.pick(GERMAN)} {v} {r.below(10**6)}\n"
        elif k == 7:
            yield f'findstr /i "{v}" "%{v.upper()}%" | find /c ":" > "%TEMP%\\count.txt"\n'
        elif k == 8:
            yield f"timeout /t {r.below(30)} /nobreak >nul\n"
        else:
            yield f'powershell -NoProfile -Command "Get-Item {v}"\n'


def ini(r):
    section = 0
    while True:
        k = r.below(8)
        if k == 0:
            section += 1
            yield f"\n[{ident(r)}.{section}]\n"
        elif k == 1:
            yield f"; {r.pick(GERMAN)} {ident(r)} {r.below(1000)}\n"
        elif k == 2:
            yield f"{ident(r)} = {r.below(100000)}\n"
        elif k == 3:
            yield f"{ident(r)}={r.pick(['true', 'false', 'yes', 'no', 'on', 'off'])}\n"
        elif k == 4:
            yield f'"{ident(r)}"=dword:{r.below(1 << 31):08x}\n'
        elif k == 5:
            yield f'{ident(r)} = "C:\\Program Files\\{ident(r)}\\{r.pick(WORDS)}.exe"\n'
        elif k == 6:
            yield f"{ident(r)}: {r.below(1000)}.{r.below(100)}\n"
        else:
            yield f"{ident(r)} = {r.pick(WORDS)} {r.pick(WORDS)} {r.pick(GERMAN)}\n"


def yaml(r):
    while True:
        yield f"- name: {ident(r)}\n"
        for _ in range(r.below(6) + 2):
            k = r.below(8)
            key = ident(r)
            if k == 0:
                yield f"  {key}: {r.below(100000)}\n"
            elif k == 1:
                yield f"  {key}: \"{r.pick(WORDS)} {r.pick(GERMAN)}\"\n"
            elif k == 2:
                yield f"  {key}: {r.pick(['true', 'false', 'null', '~', 'yes'])}\n"
            elif k == 3:
                yield f"  # {r.pick(WORDS)} {r.pick(WORDS)}\n"
            elif k == 4:
                yield f"  {key}:\n    - {r.pick(WORDS)}\n    - {r.below(100)}.{r.below(100)}\n"
            elif k == 5:
                yield f"  {key}: &{r.pick(WORDS)}{r.below(100)}\n"
            elif k == 6:
                yield f"  {key}: {r.pick(WORDS)} text # {r.pick(WORDS)}\n"
            else:
                yield f"  {key}: *{r.pick(WORDS)}\n"
        if r.below(20) == 0:
            yield "---\n"


def markdown(r):
    while True:
        k = r.below(9)
        if k == 0:
            yield f"\n{'#' * (r.below(3) + 1)} {r.pick(GERMAN)} {ident(r)}\n\n"
        elif k == 1:
            yield f"- {r.pick(WORDS)} with **{r.pick(WORDS)}** and `{ident(r)}()`\n"
        elif k == 2:
            yield f"> {r.pick(WORDS)} {r.pick(GERMAN)} {r.pick(WORDS)}\n"
        elif k == 3:
            yield "```c\n" + "".join(f"int {ident(r)} = {r.below(100)};\n" for _ in range(r.below(5) + 1)) + "```\n"
        elif k == 4:
            yield f"See [{r.pick(WORDS)}](https://example.com/{r.pick(WORDS)}/{r.below(1000)}) for __{r.pick(WORDS)}__.\n"
        else:
            words = " ".join(r.pick(WORDS + GERMAN) for _ in range(r.below(12) + 6))
            yield f"{words.capitalize()}.\n"


def powershell(r):
    while True:
        v = ident(r)
        k = r.below(8)
        if k == 0:
            yield f"function Get-{v.capitalize()} {{\n  param([string]${v}, [int]$Count = {r.below(100)})\n"
        elif k == 1:
            yield f"  if (${v} -eq $null -or ${v} -notmatch '^{r.pick(WORDS)}') {{ return $false }}\n"
        elif k == 2:
            yield f"  # {r.pick(GERMAN)} {r.pick(WORDS)}\n"
        elif k == 3:
            yield f"  foreach ($item in Get-ChildItem $env:TEMP -Filter \"*.{r.pick(['log', 'txt'])}\") {{ $total += $item.Length }}\n"
        elif k == 4:
            yield f"  Write-Host \"{r.pick(WORDS)}: ${{{v}}} ($({r.below(1000)}))\"\n}}\n"
        elif k == 5:
            yield f"<# {r.pick(WORDS)}\n   {r.pick(GERMAN)} #>\n"
        elif k == 6:
            yield f"${v} = @{{ Name = '{r.pick(WORDS)}'; Size = {r.below(10000)} }}\n"
        else:
            yield f"try {{ Invoke-Item ${v} }} catch {{ throw $_ }} finally {{ $done = $true }}\n"


def python(r):
    while True:
        v = ident(r)
        k = r.below(8)
        if k == 0:
            yield f"\n\n@dataclass\nclass {v.capitalize()}Record:\n    \"\"\"{r.pick(WORDS)} {r.pick(GERMAN)}\n    record.\"\"\"\n"
        elif k == 1:
            yield f"    def {v}(self, {r.pick(WORDS)}: int = {r.below(100)}) -> None:\n"
        elif k == 2:
            yield f"        if self.{v} is None or {r.pick(WORDS)} > {r.below(1000)}.5:\n            return False\n"
        elif k == 3:
            yield f"        # {r.pick(WORDS)} {r.pick(WORDS)}\n"
        elif k == 4:
            yield f"        for {v} in range(0x{r.below(4096):x}):\n            print(f\"{{{v}}} {r.pick(WORDS)}\", '{r.pick(GERMAN)}')\n"
        elif k == 5:
            yield f"        with open('{v}.txt', encoding=\"utf-8\") as handle:\n            data = handle.read()\n"
        elif k == 6:
            yield f"        try:\n            {v} = self.{r.pick(WORDS)}[{r.below(10)}]\n        except KeyError:\n            raise\n"
        else:
            yield f"        {v} = [{r.below(10)}, {r.below(100)}, {r.below(1000)}]  # {r.pick(WORDS)}\n"


def shell(r):
    yield "#!/bin/bash\nset -euo pipefail\n"
    while True:
        v = ident(r)
        k = r.below(8)
        if k == 0:
            yield f"\n{v}() {{\n  local {r.pick(WORDS)}=\"${{1:-{r.pick(WORDS)}}}\"\n"
        elif k == 1:
            yield f"  if [ -f \"$HOME/.{v}\" ]; then\n    source \"$HOME/.{v}\"\n  fi\n"
        elif k == 2:
            yield f"  # {r.pick(GERMAN)} {r.pick(WORDS)}\n"
        elif k == 3:
            yield f"  for f in /var/log/{r.pick(WORDS)}/*.log; do\n    echo \"$f: $(wc -l < \"$f\")\" >> '{v}.txt'\n  done\n"
        elif k == 4:
            yield f"  export {v.upper()}=\"${{{v.upper()}:-{r.below(1000)}}}\"\n}}\n"
        elif k == 5:
            yield f"  case \"$#\" in\n    0) exit {r.below(3)} ;;\n    *) shift ;;\n  esac\n"
        elif k == 6:
            yield f"  grep -c '{r.pick(WORDS)}' \"${v}\" | sort -n | head -{r.below(20) + 1}\n"
        else:
            yield f"  while read -r line; do echo \"$line\"; done < {v}.txt\n"


def sql(r):
    while True:
        t = ident(r)
        k = r.below(6)
        if k == 0:
            yield f"\nCREATE TABLE {t} (\n  id INTEGER PRIMARY KEY,\n  {r.pick(WORDS)} VARCHAR({r.below(200) + 10}) NOT NULL,\n  {r.pick(WORDS)} DECIMAL(10, 2) DEFAULT 0\n);\n"
        elif k == 1:
            yield f"INSERT INTO {t} ({r.pick(WORDS)}, {r.pick(WORDS)}) VALUES ('{r.pick(GERMAN)}', {r.below(10000)}.{r.below(100)});\n"
        elif k == 2:
            yield f"SELECT a.{r.pick(WORDS)}, COUNT(*) AS total\n  FROM {t} a\n  LEFT JOIN {ident(r)} b ON b.id = a.{r.pick(WORDS)}_id\n WHERE a.{r.pick(WORDS)} > {r.below(1000)} AND b.name LIKE '%{r.pick(WORDS)}%'\n GROUP BY a.{r.pick(WORDS)}\n ORDER BY total DESC;\n"
        elif k == 3:
            yield f"-- {r.pick(GERMAN)} {r.pick(WORDS)}\n"
        elif k == 4:
            yield f"/* {r.pick(WORDS)}\n   {r.pick(WORDS)} */\nUPDATE {t} SET {r.pick(WORDS)} = NULL WHERE id = {r.below(100000)};\n"
        else:
            yield f"DELETE FROM {t} WHERE \"{r.pick(WORDS)}\" IS NULL;\n"


def css(r):
    while True:
        k = r.below(6)
        sel = r.pick(["." + ident(r), "#" + ident(r), ident(r) + " > a:hover", "." + ident(r) + "::before"])
        if k == 0:
            yield f"/* {r.pick(WORDS)} {r.pick(GERMAN)} */\n"
        elif k == 1:
            yield f"@media (max-width: {r.below(2000)}px) {{\n  {sel} {{ display: none; }}\n}}\n"
        else:
            props = "".join(
                f"  {r.pick(['color', 'margin', 'padding', 'width', 'border', 'position', 'font-size'])}: "
                f"{r.pick(['#%06x' % r.below(1 << 24), str(r.below(100)) + 'px', 'auto', 'solid 1px #ccc', 'absolute', '1.5em', 'inherit !important'])};\n"
                for _ in range(r.below(6) + 1))
            yield f"{sel} {{\n{props}}}\n"


def html(r):
    yield "<!DOCTYPE html>\n<html lang=\"de\">\n<head><meta charset=\"utf-8\"><title>Test</title></head>\n<body>\n"
    while True:
        k = r.below(6)
        if k == 0:
            yield f"<!-- {r.pick(WORDS)} {r.pick(GERMAN)} -->\n"
        elif k == 1:
            yield f"<div class=\"{ident(r)}\" id='{ident(r)}' data-count=\"{r.below(1000)}\">\n"
        elif k == 2:
            yield f"  <p>{r.pick(GERMAN)} &amp; {r.pick(WORDS)} &lt;{r.pick(WORDS)}&gt; &#x20AC;{r.below(100)}</p>\n"
        elif k == 3:
            yield f"  <a href=\"https://example.com/{r.pick(WORDS)}?q={r.below(1000)}&amp;x=1\">{r.pick(WORDS)}</a><br/>\n"
        elif k == 4:
            yield f"  <input type=\"text\" name=\"{ident(r)}\" value=\"{r.pick(WORDS)}\" disabled />\n</div>\n"
        else:
            yield f"  <span style=\"color: #{r.below(1 << 24):06x}\">{r.pick(WORDS)} {r.pick(WORDS)}</span>\n"


def exact(gen, size):
    parts, n = [], 0
    for piece in gen:
        b = piece.encode("utf-8")
        if n + len(b) > size - 1:
            break
        parts.append(b)
        n += len(b)
    parts.append(b" " * (size - n - 1) + b"\n")
    return b"".join(parts)


def main():
    out, log_source = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    kinds = {"batch_2m.bat": batch, "ini_2m.ini": ini, "yaml_2m.yaml": yaml, "md_2m.md": markdown,
             "ps1_2m.ps1": powershell, "py_2m.py": python, "sh_2m.sh": shell, "sql_2m.sql": sql,
             "css_2m.css": css, "html_2m.html": html}
    for seed, (name, gen) in enumerate(sorted(kinds.items())):
        path = os.path.join(out, name)
        if os.path.exists(path) and os.path.getsize(path) == SIZE:
            continue
        with open(path, "wb") as f:
            f.write(exact(gen(Lcg(seed + 1)), SIZE))
    log_path = os.path.join(out, "log_2m.log")
    if not (os.path.exists(log_path) and os.path.getsize(log_path) == SIZE):
        with open(log_source, "rb") as f:
            head = f.read(SIZE)
        with open(log_path, "wb") as f:
            f.write(head)


if __name__ == "__main__":
    main()
