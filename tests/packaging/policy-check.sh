#!/usr/bin/env bash
# Checks the polkit policy against polkit's DTD (when polkit is installed) and against the helper
# it names: one action for each of the helper's verbs, each bound to the installed helper and
# that verb, each with a message of its own that shows the helper's command line (and so the
# summary of the work).
# Usage: policy-check.sh POLICY HELPER INSTALLED_HELPER_PATH
set -euo pipefail
policy=$1
helper=$2
installed=$3
dtd=/usr/share/polkit-1/policyconfig-1.dtd
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

command -v xmllint >/dev/null || { echo "FAIL: xmllint is not installed (libxml2-utils)" >&2; exit 1; }
xmllint --noout "$policy" || fail "$policy is not well-formed XML"
if [[ -f $dtd ]]; then
    xmllint --noout --dtdvalid "$dtd" "$policy" || fail "$policy does not follow $dtd"
else
    echo "note: $dtd is not here (polkitd); checked as XML only"
fi

# The verbs as the helper itself lists them when called without one.
mapfile -t verbs < <("$helper" 2>&1 >/dev/null | sed -n 's/^ *\(usage: \)\{0,1\}brimvale-admin-helper \([a-z-]*\) .*/\2/p')
[[ ${#verbs[@]} -ge 4 ]] || fail "the helper lists ${#verbs[@]} verbs: ${verbs[*]}"

value() { xmllint --xpath "string($1)" "$policy"; }
count=$(xmllint --xpath 'count(/policyconfig/action)' "$policy")
[[ $count == "${#verbs[@]}" ]] || fail "$count actions for ${#verbs[@]} helper verbs"
declare -A seen_verbs seen_messages
for ((i = 1; i <= count; i++)); do
    action="/policyconfig/action[$i]"
    id=$(value "$action/@id")
    path=$(value "$action/annotate[@key='org.freedesktop.policykit.exec.path']")
    argv1=$(value "$action/annotate[@key='org.freedesktop.policykit.exec.argv1']")
    message=$(value "$action/message")
    [[ $id == io.brimvale.Brimvale.* ]] || fail "action $id is not in the application's name"
    [[ $path == "$installed" ]] || fail "$id runs $path, not the installed helper $installed"
    [[ " ${verbs[*]} " == *" $argv1 "* ]] || fail "$id is for \"$argv1\", which is no helper verb"
    [[ -z ${seen_verbs[$argv1]:-} ]] || fail "\"$argv1\" has two actions"
    seen_verbs[$argv1]=$id
    [[ $message == *'$(command_line)'* ]] || fail "$id's message does not show the command line"
    [[ -z ${seen_messages[$message]:-} ]] || fail "$id shares its message with ${seen_messages[$message]}"
    seen_messages[$message]=$id
    for key in allow_any allow_inactive allow_active; do
        [[ $(value "$action/defaults/$key") == auth_admin ]] ||
            fail "$id's $key is not auth_admin: the password is asked for every time"
    done
done

if [[ $failures -gt 0 ]]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "policy: $count actions, one per helper verb (${verbs[*]})"
