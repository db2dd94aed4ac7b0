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

# Expands the names of lists in the words given, once.
expand() {
  local word
  for word in "$@"; do
    if [[ -n ${lists[$word]:-} ]]; then echo ${lists[$word]}; else echo "$word"; fi
  done
}

while read -r line; do
  line=${line%%#*}
  [[ -z ${line// } ]] && continue
  if [[ $line =~ ^[[:space:]]*([a-z_]+)[[:space:]]*=[[:space:]]*(.*)$ ]]; then
    lists[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
    continue
  fi
  read -r folder rest <<<"$line"
  [[ $folder == */ ]] || { echo "include rules: '$folder' is no folder (ends in /)" >&2; exit 2; }
  read -r -a forbidden <<<"$(expand $rest | tr '\n' ' ')"
  [[ -d $folder ]] || continue
  while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    while IFS=: read -r number text; do
      [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\">]*) ]] || continue
      kind=${BASH_REMATCH[1]}
      name=${BASH_REMATCH[2]}
      if [[ $kind == '"' ]]; then shown="\"$name\""; else shown="<$name>"; fi
      if [[ $kind == '"' && $name == *..* ]]; then
        echo "$file:$number: includes $shown, which climbs out of the tree's paths"
        broken=1
        continue
      fi
      for rule in "${forbidden[@]}"; do
        if [[ $rule == '<'* ]]; then
          [[ $kind == '<' && $name == "${rule#<}"* ]] || continue
        else
          [[ $kind == '"' && $name == "$rule"* ]] || continue
        fi
        echo "$file:$number: includes $shown: $folder may not include $rule"
        broken=1
      done
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
  done < <(find "$folder" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -print0)
done <"$rules"

if ((broken)); then
  echo "include rules: broken (rules in $rules)"
  exit 1
fi
echo "include rules: $checked files keep to them"
