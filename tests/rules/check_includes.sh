#!/usr/bin/env bash
# Checks the tree at ROOT against the include rules in RULES (one line per
# include that breaks a rule, status 1 then). Quoted includes are written
# from the top of the tree; one that climbs with ".." could hide from the
# rules and is refused as well.
#
#   tests/rules/check_includes.sh [ROOT] [RULES]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=${1:-$here/../..}
rules=${2:-$here/include_rules.txt}
cd "$root"

declare -A lists=()
broken=0
checked=0

# Expands the names of lists in the words given, lists within lists too.
expand() {
  local word
  for word in "$@"; do
    if [[ -n ${lists[$word]:-} ]]; then expand ${lists[$word]}; else echo "$word"; fi
  done
}

# Whether include NAME of kind KIND (" or <) starts with one of the words.
matches() {
  local kind=$1 name=$2 rule
  shift 2
  for rule in "$@"; do
    if [[ $rule == '<'* ]]; then
      [[ $kind == '<' && $name == "${rule#<}"* ]] && return 0
    else
      [[ $kind == '"' && $name == "$rule"* ]] && return 0
    fi
  done
  return 1
}

# The rules first, so that the tree is read once: each rule's target, its
# kind (only or not) and its words.
targets=()
kinds=()
wordlists=()
written=()
while read -r line; do
  line=${line%%#*}
  [[ -z ${line// } ]] && continue
  if [[ $line =~ ^[[:space:]]*([a-z_0-9]+)[[:space:]]*=[[:space:]]*(.*)$ ]]; then
    lists[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
    continue
  fi
  read -r target rest <<<"$line"
  [[ $target == */ || $target == */\* ]] ||
    { echo "include rules: '$target' is no folder (ends in / or /*)" >&2; exit 2; }
  kind=deny
  if [[ $rest == only\ * ]]; then
    kind=only
    rest=${rest#only }
  fi
  targets+=("$target")
  kinds+=("$kind")
  wordlists+=("$(expand $rest | tr '\n' ' ')")
  written+=("$rest")
done <"$rules"

# Every include line of every source and header under the rules' folders,
# as FILE:NUMBER:TEXT.
folders=()
for target in "${targets[@]}"; do
  folder=${target%%/*}
  [[ -d $folder && " ${folders[*]} " != *" $folder "* ]] && folders+=("$folder")
done
sources=(--include='*.cpp' --include='*.h' --include='*.cc' --include='*.hpp')
checked=$( ((${#folders[@]})) && grep -rl "${sources[@]}" '' "${folders[@]}" | wc -l || echo 0)
mapfile -t includes < <( ((${#folders[@]})) &&
  grep -rnH "${sources[@]}" '^[[:space:]]*#[[:space:]]*include' "${folders[@]}" || true)

for entry in "${includes[@]}"; do
  [[ $entry =~ ^([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*\.\.[^\"]*) ]] || continue
  echo "${BASH_REMATCH[1]}:${BASH_REMATCH[2]}: includes \"${BASH_REMATCH[3]}\", which climbs out of the tree's paths"
  broken=1
done

for index in "${!targets[@]}"; do
  target=${targets[index]}
  read -r -a words <<<"${wordlists[index]}"
  own_files_only=0
  if [[ $target == */\* ]]; then
    target=${target%\*}
    own_files_only=1
  fi
  for entry in "${includes[@]}"; do
    file=${entry%%:*}
    [[ $file == "$target"* ]] || continue
    ((own_files_only)) && [[ ${file#"$target"} == */* ]] && continue
    rest=${entry#*:}
    number=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\">]*) ]] || continue
    kind=${BASH_REMATCH[1]}
    name=${BASH_REMATCH[2]}
    if [[ $kind == '"' ]]; then shown="\"$name\""; else shown="<$name>"; fi
    [[ $kind == '"' && $name == *..* ]] && continue
    if [[ ${kinds[index]} == only ]]; then
      # A quoted name without a folder is a header generated beside the
      # room's own files (the Wayland protocols'), no file of the tree.
      [[ $kind == '"' && $name == */* ]] || continue
      matches "$kind" "$name" "${words[@]}" && continue
      echo "$file:$number: includes $shown: ${targets[index]} may include only ${written[index]}"
      broken=1
    elif matches "$kind" "$name" "${words[@]}"; then
      for rule in "${words[@]}"; do
        matches "$kind" "$name" "$rule" || continue
        echo "$file:$number: includes $shown: ${targets[index]} may not include $rule"
      done
      broken=1
    fi
  done
done

if ((broken)); then
  echo "include rules: broken (rules in $rules)"
  exit 1
fi
echo "include rules: $checked files keep to them"
