#!/usr/bin/env bash
# Installs Quillnote's desktop entry and icon in the user's data folder, so that the
# desktop lists the editor and xdg-mime can make it the default for text files.
# Usage: install-desktop-entry.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
repo=$(cd "$(dirname "$0")/.." && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}

# Exec takes a quoted argument in which ", `, $ and \ are escaped.
quoted=$(printf '%s' "$program" | sed -e 's/[\\"`$]/\\&/g')
mkdir -p "$data/applications"
tmp=$(mktemp "$data/applications/.quillnote.XXXXXX")
cat > "$tmp" <<ENTRY
[Desktop Entry]
Type=Application
Name=Quillnote
GenericName=Text Editor
GenericName[de]=Texteditor
Comment=Fast, lean text editor
Comment[de]=Schneller, schlanker Texteditor
Exec="$quoted" %F
Icon=quillnote
Terminal=false
StartupWMClass=Quillnote
Categories=Utility;TextEditor;
MimeType=text/plain;
ENTRY
chmod 644 "$tmp"
mv -f "$tmp" "$data/applications/quillnote.desktop"

for size in 16 24 32 48 64 128 256; do
  mkdir -p "$data/icons/hicolor/${size}x${size}/apps"
  install -m 644 "$repo/assets/icon/quillnote-$size.png" "$data/icons/hicolor/${size}x${size}/apps/quillnote.png"
done
# The desktop's caches, where their tools exist; a missing tool only delays the listing.
command -v update-desktop-database >/dev/null && update-desktop-database -q "$data/applications" 2>/dev/null || true
command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t "$data/icons/hicolor" 2>/dev/null || true
