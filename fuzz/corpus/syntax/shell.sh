#!/bin/bash
# comment
echo $# $? ${HOME} $1
a#b is a comment from #
if [ -f "$file" ]; then
  echo 'single' "double $var"
fi
FROM debian:12
RUN apt-get update
from run cmd
export PATH=$PATH:/opt/bin
x=${unclosed
done
