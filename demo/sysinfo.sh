#!/bin/sh
# A summary of this machine, for the "System summary" item.
echo "Host:    $(uname -n)   ($(uname -sr), $(uname -m))"
echo "User:    $(id -un)   home $HOME"
[ -r /etc/os-release ] && . /etc/os-release && echo "System:  ${PRETTY_NAME:-unknown}"
echo "Up:      $(uptime 2>/dev/null | sed 's/^ *//')"
echo
echo "Memory:"
free -h 2>/dev/null || cat /proc/meminfo | head -3
echo
echo "Disks:"
df -h -x tmpfs -x devtmpfs 2>/dev/null || df -h
