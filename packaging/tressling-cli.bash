# Bash completion for tressling-cli.
_tressling_cli() {
  local cur prev command
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  command=${COMP_WORDS[1]}

  if [[ $COMP_CWORD -eq 1 ]]; then
    mapfile -t COMPREPLY < <(compgen -W "encode decode append prepare --help --version" -- "$cur")
    return
  fi
  case $prev in
    --position)
      mapfile -t COMPREPLY < <(compgen -W "left right left-and-right center" -- "$cur")
      return ;;
    --block)
      mapfile -t COMPREPLY < <(compgen -W "frame time both" -- "$cur")
      return ;;
    --colours)
      mapfile -t COMPREPLY < <(compgen -W "16 256" -- "$cur")
      return ;;
    --frames|--time|--height|--max-width|--background|--fit)
      return ;;
    -o)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return ;;
  esac
  local options shape="--height --max-width --colours --no-dither --background --fit --verbose"
  case $command in
    encode) options="--position --frames --time --block --prepare $shape --help" ;;
    decode) options="-o --force --help" ;;
    append) options="--position --frames --time --dry-run --backup --prepare $shape --help" ;;
    prepare) options="-o --force $shape --position --frames --time --help" ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  else
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}
complete -F _tressling_cli tressling-cli
